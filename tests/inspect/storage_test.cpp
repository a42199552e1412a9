/*
 * Feeds parseStorage hand-built RawData and checks the record it returns. Sizes come from the
 * Domains and Apps members, chip facts from the "storage" entry of Parts, which withController
 * fills. Tests that expect a record first assert that the optional holds one, then read its sizes,
 * Info and Limits. Storage::Other() is also tested on its own with extreme values, as it works out
 * the remainder from the other sizes.
 */
#include "inspect/analysis/storage.h"

#include <gtest/gtest.h>

#include <functional>

#include "phone_fixture.h"

namespace velkaro::inspect {
namespace {

using plistx::Dictionary;

RawData withController(Dictionary controller, Dictionary storage = {}) {
  RawData r;
  // The controller facts are nested inside the storage part, so an entry of this name already in
  // the storage argument would be replaced.
  storage["Controller Characteristics"] = std::move(controller);
  r.Parts["storage"] = std::move(storage);
  return r;
}

// Gives the first field with this label. "(none)" stands for a missing field, which keeps it apart
// from a field that is present but empty.
std::string infoValue(const Storage& s, std::string_view label) {
  for (const Field& f : s.Info)
    if (f.Label == label) return f.Value;
  return "(none)";
}

TEST(ParseStorage, SizesFromTheDiskDomainsAndUserApps) {
  RawData r;
  r.Domains["com.apple.disk_usage"] =
      Dictionary{{"TotalDiskCapacity", std::int64_t{128'000'000'000}},
                 {"AmountDataAvailable", std::int64_t{40'000'000'000}},
                 {"TotalSystemCapacity", std::int64_t{12'000'000'000}}};
  r.Domains["com.apple.disk_usage.factory"] =
      Dictionary{{"PhotoUsage", std::int64_t{3'000'000'000}}, {"CameraUsage", 500'000'000}};
  // Only the two "User" entries count: 1'000'000'000 twice makes the 2'000'000'000 expected below,
  // and the 5'000'000'000 of the "System" app is left out.
  r.Apps = {{"a.one", "One", "1", "User", 1'000'000'000},
            {"a.two", "Two", "1", "User", 1'000'000'000},
            {"com.apple.x", "X", "1", "System", 5'000'000'000}};
  const auto s = parseStorage("en", r);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Total, 128'000'000'000);
  EXPECT_EQ(s->Free, 40'000'000'000);
  EXPECT_EQ(s->System, 12'000'000'000);
  // PhotoUsage and CameraUsage are added: 3'000'000'000 + 500'000'000.
  EXPECT_EQ(s->Photos, 3'500'000'000);
  EXPECT_TRUE(s->HasApps);
  EXPECT_EQ(s->Apps, 2'000'000'000);
  EXPECT_EQ(s->Other(),
            128'000'000'000 - 40'000'000'000 - 12'000'000'000 - 2'000'000'000 - 3'500'000'000);

  // HasApps separates an absent app list from apps that take no space; Apps is 0 in both cases.
  r.Apps.clear();
  const auto noApps = parseStorage("en", r);
  EXPECT_FALSE(noApps->HasApps);
  EXPECT_EQ(noApps->Apps, 0);
}

TEST(ParseStorage, OtherNeverBelowZeroEvenWhenSizesOverflow) {
  // 100 - 80 - 30 would be -10, which is raised to 0.
  const Storage over{.Total = 100, .Free = 80, .System = 30};
  EXPECT_EQ(over.Other(), 0);
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  // 10 - kMax still fits, but subtracting kMax once more leaves the int64_t range, which is
  // undefined for signed integers, so plain subtraction will not do in Other().
  const Storage hostile{.Total = 10, .Free = kMax, .System = kMax, .Apps = -kMax, .Photos = kMax};
  EXPECT_EQ(hostile.Other(), 0);
  // Subtracting -kMax from kMax would overflow upwards; the result stays at kMax.
  const Storage negative{.Total = kMax, .Free = -kMax};
  EXPECT_EQ(negative.Other(), kMax);
}

TEST(ParseStorage, NothingKnownGivesNoRecord) {
  EXPECT_FALSE(parseStorage("en", RawData{}));
  RawData zero;
  // A capacity of 0 counts as unknown, just like a missing one.
  zero.Domains["com.apple.disk_usage"] = Dictionary{{"TotalDiskCapacity", 0}};
  EXPECT_FALSE(parseStorage("en", zero));

  // One readable chip fact is enough for a record, so callers can meet a record whose Total is 0.
  const auto vendorOnly = parseStorage("en", withController({{"vendor-name", "Apple"}}));
  ASSERT_TRUE(vendorOnly);
  EXPECT_EQ(vendorOnly->Total, 0);
  ASSERT_EQ(vendorOnly->Info.size(), 1u);
  EXPECT_EQ(vendorOnly->Info[0].Label, "Vendor");
  EXPECT_EQ(vendorOnly->Info[0].Value, "Apple");
}

TEST(ParseStorage, ChipFacts) {
  struct Case {
    const char* name;
    Dictionary controller;
    Dictionary storage;
    const char* label;
    const char* want;  // "(none)" when the field is left out
  };
  // A cell type without a name prints its number, while the text "3" is not taken for a number.
  // Firmware from the controller wins over the storage part's revision unless it is blank.
  const Case cases[] = {
      {"cell type 3", {{"cell-type", 3}}, {}, "Storage type", "TLC"},
      {"cell type 1", {{"cell-type", std::uint64_t{1}}}, {}, "Storage type", "SLC"},
      {"unnamed cell type", {{"cell-type", 7}}, {}, "Storage type", "7"},
      {"cell type as text", {{"cell-type", "3"}}, {}, "Storage type", "(none)"},
      {"firmware from the controller",
       {{"firmware-version", "1234.40"}},
       {{"Firmware Revision", "9.9"}},
       "Firmware version",
       "1234.40"},
      {"empty firmware falls back to the revision",
       {{"firmware-version", "  "}},
       {{"Firmware Revision", "9.9"}},
       "Firmware version",
       "9.9"},
      {"data that reads as text",
       {{"vendor-name", testing::bytes("Apple\0\0")}},
       {},
       "Vendor",
       "Apple"},
      {"data that is not text", {{"vendor-name", Bytes{0x01, 0xff}}}, {}, "Vendor", "(none)"},
      {"a number written as the appendix does", {{"chip-id", 5}}, {}, "Controller chip", "5"},
      {"serial of the storage part",
       {},
       {{"Serial Number", " ABC123 "}},
       "Serial number",
       "ABC123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto s = parseStorage("en", withController(c.controller, c.storage));
    // With no usable fact at all, parseStorage gives no record, which is acceptable only where the
    // field is expected to be missing.
    ASSERT_TRUE(s || std::string_view(c.want) == "(none)");
    EXPECT_EQ(s ? infoValue(*s, c.label) : "(none)", c.want);
  }
}

TEST(ParseStorage, InfoAndLimitsKeepTheirOrderAndLabels) {
  const auto s = parseStorage(
      "de",
      withController({{"Preferred IO Size", 65536}, {"vendor-name", "Apple"}, {"cell-type", 3}},
                     {{"IOMaximumSegmentByteCountRead", 1048576}, {"Model Number", "APPLE SSD"}}));
  ASSERT_TRUE(s);
  ASSERT_EQ(s->Info.size(), 3u);
  EXPECT_EQ(s->Info[0].Value, "Apple");
  EXPECT_EQ(s->Info[1].Value, "TLC");
  EXPECT_EQ(s->Info[2].Value, "APPLE SSD");
  EXPECT_NE(s->Info[0].Label, "Vendor");  // localised
  // Limits draws on both dictionaries: the first entry comes from the storage part, the second
  // from the controller.
  ASSERT_EQ(s->Limits.size(), 2u);
  EXPECT_EQ(s->Limits[0].Label, "Max Read Bytes");  // never localised
  EXPECT_EQ(s->Limits[0].Value, "1048576");
  EXPECT_EQ(s->Limits[1].Label, "Preferred IO Size");
}

}  // namespace
}  // namespace velkaro::inspect
