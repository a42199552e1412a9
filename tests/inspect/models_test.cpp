#include "inspect/reference/models.h"

#include <gtest/gtest.h>

namespace velkaro::inspect {
namespace {

TEST(LookupModel, NamesAndYears) {
  struct Case {
    const char* productType;
    const char* lang;
    const char* name;  // nullptr: not in the list
    int year;
  };
  const Case cases[] = {
      {"iPhone14,6", "en", "iPhone SE (3rd generation)", 2022},
      {"iPhone14,6", "de", "iPhone SE (3. Generation)", 2022},
      {"iPhone14,6", "zh-Hans", "iPhone SE（第三代）", 2022},
      {"iPhone12,8", "en", "iPhone SE (2nd generation)", 2020},
      {"iPhone8,4", "en", "iPhone SE (1st generation)", 2016},
      {"iPhone13,2", "zh-Hans", "iPhone 12", 2020},
      {"iPhone9,3", "en", "iPhone 7", 2016},
      {"iPhone18,4", "en", "iPhone Air", 2025},
      {"iPhone99,1", "en", nullptr, 0},
      {"iphone14,6", "en", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.productType) + " " + c.lang);
    auto m = LookupModel(c.productType, c.lang);
    ASSERT_EQ(m.has_value(), c.name != nullptr);
    if (!m) continue;
    EXPECT_EQ(m->Name, c.name);
    EXPECT_EQ(m->Year, c.year);
  }
  EXPECT_EQ(ModelList().size(), 47u);
}

TEST(NominalCapacity, SmallestUsualSizeNotBelow) {
  struct Case {
    std::int64_t bytes;
    const char* want;
  };
  const Case cases[] = {
      {127'900'000'000, "128 GB"},
      {64'100'000'000, "128 GB"},
      {64'000'000'000, "64 GB"},
      {8'000'000'000, "8 GB"},
      {0, "8 GB"},
      {1'000'000'000'000, "1 TB"},
      {1'500'000'000'000, "2 TB"},
      {2'048'000'000'000, "2 TB"},
      {3'000'000'000'000, "3000 GB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(NominalCapacity(c.bytes), c.want);
  }
}

}  // namespace
}  // namespace velkaro::inspect
