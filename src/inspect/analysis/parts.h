// Part serial numbers as the hardware parts report them, the comparison of a part with the
// factory record, and the section that lists the parts' current serials.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "inspect/analysis/battery.h"
#include "inspect/record/raw_data.h"
#include "inspect/analysis/report.h"

namespace velkaro::inspect {

struct Analysis;

// The serial under `key` of a part record (text, else data as hexadecimal), trimmed; empty when
// missing or a placeholder of only X, only 0 or only F.
std::string partSerial(const plistx::Dictionary* record, std::string_view key);

// The device's date of manufacture from its serial number, as a localised text; empty when the
// serial does not decode.
std::string made(const RawData& raw, std::string_view lang, TimePoint now);

// Appends the check that compares a part's current serial with the factory's record of it.
// `dated` adds the serials' dates; `screen` marks display parts, whose serial repairers copy.
void factoryCheck(Analysis& a, std::string category, std::string part,
                  const std::string& factorySerial, const std::string& currentSerial, bool dated,
                  bool screen);

// The serials the parts report now; none when no part reports one.
std::optional<Section> partsSection(std::string_view lang, const RawData& raw,
                                    const std::optional<Battery>& battery,
                                    std::string_view productType);

}  // namespace velkaro::inspect
