// The probe's fixed questions: how many there are, how queries are named, and that every name is
// a distinct key of the dump file.
#include "probe/query.h"

#include <gtest/gtest.h>

#include <set>

namespace velkaro::probe {
namespace {

TEST(Queries, CountsNamesAndRequests) {
  EXPECT_EQ(Keys().size(), 50u);
  ASSERT_EQ(Queries().size(), 69u);
  EXPECT_EQ(Keys().front(), "SysCfg");
  EXPECT_EQ(Keys().back(), "EffectiveSecurityModeSEP");

  const char* firstSix[] = {"plane=IODeviceTree",
                            "plane=IOService",
                            "plane=IODeviceTree name=device-tree",
                            "plane=IOService name=Root",
                            "plane=IODeviceTree name=chosen",
                            "name=chosen"};
  for (std::size_t i = 0; i < std::size(firstSix); ++i)
    EXPECT_EQ(Queries()[i].String(), firstSix[i]);
  EXPECT_EQ(Queries()[33].String(), "name=syscfg");
  EXPECT_EQ(Queries()[34].String(), "class=AppleH9CamIn");
  EXPECT_EQ(Queries().back().String(), "class=AppleHPMInterface");

  std::set<std::string> names;
  for (const Query& q : Queries()) names.insert(q.String());
  EXPECT_EQ(names.size(), Queries().size());

  EXPECT_EQ(Query({"", "", "AppleSmartBattery"}).Request(),
            (plistx::Dictionary{{"Request", "IORegistry"}, {"EntryClass", "AppleSmartBattery"}}));
  EXPECT_EQ(Query({"IODeviceTree", "chosen", "X"}).Request(),
            (plistx::Dictionary{{"Request", "IORegistry"},
                                {"CurrentPlane", "IODeviceTree"},
                                {"EntryName", "chosen"},
                                {"EntryClass", "X"}}));
  EXPECT_EQ(Query({"IODeviceTree", "", "AppleARMPMUCharger"}).String(),
            "plane=IODeviceTree class=AppleARMPMUCharger");
}

}  // namespace
}  // namespace velkaro::probe
