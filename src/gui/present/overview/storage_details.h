// The storage details dialog: the usage list with its fixed colours, the free entry, the legend
// and the dialog's title and note.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/present/storage_bar.h"
#include "inspect/analysis/overview.h"
#include "inspect/analysis/storage.h"

namespace velkaro::gui::present {

inline constexpr std::uint32_t kSystemColor = 0x8e8e93;
inline constexpr std::uint32_t kPhotosColor = 0xff9f0a;
inline constexpr std::uint32_t kOtherColor = 0xaf52de;

// System, Apps (only when the apps were listed; else their space is part of Other), Photos,
// Other (the total less the free space and the rest, never below 0).
std::vector<Usage> usageList(std::string_view lang, const inspect::Storage& s);

// The free space, drawn as the track; not part of the usage list.
Usage freeEntry(std::string_view lang, const inspect::Storage& s);

struct LegendItem {
  std::string label{};
  std::string bytes{};  // bytesText
  Paint paint{};

  bool operator==(const LegendItem&) const = default;
};

struct StorageDetails {
  std::string title{};     // "Storage details · 128 GB"
  bool showUsage = false;  // the total is above 0: the usage card
  std::vector<Usage> usage{};
  std::vector<LegendItem> legend{};  // the usage entries, then the free entry
  std::string appsNote{};            // until the apps are listed
};

StorageDetails storageDetails(const inspect::Overview& overview, const inspect::Storage& s);

}  // namespace velkaro::gui::present
