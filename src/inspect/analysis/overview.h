// Overview: what the window shows of a device before (and after) an inspection: the headline
// facts, ten key fields, storage, battery, iCloud and the descriptive sections.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/analysis/battery.h"
#include "inspect/analysis/icloud.h"
#include "inspect/record/raw_data.h"
#include "inspect/analysis/report.h"
#include "inspect/analysis/storage.h"

namespace velkaro::inspect {

struct Overview {
  std::string Lang{};
  inspect::Summary Summary{};
  std::vector<Field> Fields{};  // always the ten key fields; a value may be empty
  std::int64_t StorageTotal = 0;
  std::int64_t StorageFree = 0;
  std::optional<inspect::Battery> Battery{};  // without the analytics log
  std::optional<inspect::Storage> Storage{};
  std::optional<inspect::ICloud> ICloud{};
  std::vector<Section> Sections{};
};

// Never fails. The jailbreak check runs only on a record of the full run, where the apps and
// the afc2 answer it needs were read.
Overview Describe(const RawData& raw, TimePoint now, std::string_view lang);

}  // namespace velkaro::inspect
