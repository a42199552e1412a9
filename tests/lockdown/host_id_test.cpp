/*
 * Checks host identifiers in two ways: fixed bytes through formatHostID show exactly which bits
 * are overwritten, and 200 results of newHostID are tested for shape and for being distinct.
 */
#include "lockdown/host_id.h"

#include <gtest/gtest.h>

#include <set>

namespace velkaro::lockdown {
namespace {

TEST(HostID, VersionAndVariantBitsAreForced) {
  std::array<std::uint8_t, 16> ones;
  ones.fill(0xFF);
  // The top two bits of the ninth byte become 10, so FF turns into BF here and 00 into 80 below.
  EXPECT_EQ(formatHostID(ones), "FFFFFFFF-FFFF-4FFF-BFFF-FFFFFFFFFFFF");
  EXPECT_EQ(formatHostID({}), "00000000-0000-4000-8000-000000000000");
  EXPECT_EQ(formatHostID({0x3f, 0x2a, 0x9c, 0x1e, 0x5b, 0x7d, 0x4e, 0x08, 0x9a, 0x61, 0x0c, 0x4d,
                          0x2b, 0x8e, 0x7f, 0x13}),
            "3F2A9C1E-5B7D-4E08-9A61-0C4D2B8E7F13");
}

TEST(HostID, FreshIdentifiersAreRandomVersion4) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string id = newHostID().value();
    ASSERT_EQ(id.size(), 36u) << id;
    EXPECT_EQ(id[14], '4') << id;
    EXPECT_NE(std::string_view("89AB").find(id[19]), std::string_view::npos) << id;
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
}  // namespace velkaro::lockdown
