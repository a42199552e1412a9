/*
 * Checks how the values that identify a phone are gathered into one list without duplicates. One
 * overload reads a finished report, going from its UDID and summary to the lockdown group and then
 * to the checks, and the other reads the raw record before a report exists.
 */
#include "inspect/analysis/identifiers.h"

#include <gtest/gtest.h>

namespace velkaro::inspect {
namespace {

// The serial occurs in the summary, the lockdown group and a reading, but is listed once, at its
// first place. Empty values are skipped, and "DN8" stays out because its ID flag is false.
TEST(Identifiers, EachOnceInOrderOfFinding) {
  Report r;
  r.UDID = "00008110-000A";
  r.Summary.Serial = "F2LXK0ABCDEF";
  r.Summary.IMEI = "";
  r.Raw = {
      RawGroup{"lockdown",
               {{"ActivationState", "Activated"},
                {"BluetoothAddress", "a4:c3:f0:00:00:01"},
                {"SerialNumber", "F2LXK0ABCDEF"},
                {"UniqueChipID", "1234"},
                {"WiFiAddress", ""}}},
      // The same key outside the lockdown group is not gathered.
      RawGroup{"IORegistry · platform", {{"SerialNumber", "OTHER"}}},
  };
  r.Checks = {
      Check{.Title = "Battery vs. factory record",
            .Factory = {.Value = "F5D8451", .ID = true},
            .Read = {.Value = "F5D9999", .ID = true}},
      Check{.Title = "Rear camera vs. factory record",
            .Factory = {.Value = "DN8", .ID = false},
            .Read = {.Value = "F2LXK0ABCDEF", .ID = true}},
  };
  EXPECT_EQ(Identifiers(r),
            (std::vector<std::string>{"00008110-000A", "F2LXK0ABCDEF", "a4:c3:f0:00:00:01", "1234",
                                      "F5D8451", "F5D9999"}));
  EXPECT_TRUE(Identifiers(Report{}).empty());
}

// The numeric chip ID becomes the text "1234" and comes before the Wi-Fi address, although the
// dictionary here names it later. The device name is no identifier.
TEST(Identifiers, FromARecordBeforeItsReport) {
  RawData raw;
  raw.UDID = "00008110-000A";
  raw.Root = plistx::Dictionary{{"SerialNumber", "F2LXK0ABCDEF"},
                                {"DeviceName", "Anna"},
                                {"WiFiAddress", "a4:c3:f0:00:00:02"},
                                {"UniqueChipID", std::int64_t{1234}}};
  EXPECT_EQ(Identifiers(raw), (std::vector<std::string>{"00008110-000A", "F2LXK0ABCDEF", "1234",
                                                        "a4:c3:f0:00:00:02"}));
}

}  // namespace
}  // namespace velkaro::inspect
