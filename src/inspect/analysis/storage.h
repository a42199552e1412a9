// Storage: the storage breakdown the overview and its storage details show: capacity, free,
// system, apps and photos, with the storage chip's facts and its controller's transfer limits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "inspect/record/raw_data.h"
#include "inspect/analysis/report.h"

namespace velkaro::inspect {

// Sizes in bytes.
struct Storage {
  std::int64_t Total = 0;
  std::int64_t Free = 0;
  std::int64_t System = 0;
  std::int64_t Apps = 0;
  std::int64_t Photos = 0;
  bool HasApps = false;         // apps were listed, so Apps is meaningful
  std::vector<Field> Info{};    // the storage chip's facts, localised labels
  std::vector<Field> Limits{};  // the controller's transfer limits, fixed English labels

  // Total less the sizes in use; never below 0.
  std::int64_t Other() const;
};

// None when the capacity is not above 0 and nothing about the chip was read.
std::optional<Storage> parseStorage(std::string_view lang, const RawData& raw);

}  // namespace velkaro::inspect
