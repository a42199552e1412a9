/*
 * Checks two lookups in the reference data. LookupModel finds a model's name and year by product
 * type and language, and NominalCapacity turns a measured number of bytes into the size printed on
 * the box.
 */
#include "inspect/reference/models.h"

#include <gtest/gtest.h>

namespace velkaro::inspect {
namespace {

// The product type must match exactly, including case, so "iphone14,6" is not found. The year does
// not depend on the language.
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
    // Compares presence with expectation first, so that the absent models can be skipped before
    // the pointer is read.
    ASSERT_EQ(m.has_value(), c.name != nullptr);
    if (!m) continue;
    EXPECT_EQ(m->Name, c.name);
    EXPECT_EQ(m->Year, c.year);
  }
  // Adding or removing a model means changing this number too.
  EXPECT_EQ(ModelList().size(), 47u);
}

// The first marketed size that the decimal gigabytes exceed by no more than 5 %.
TEST(NominalCapacity, FirstMarketedSizeWithinFivePercent) {
  // The limits are worked out in decimal gigabytes: 8 × 1.05 is 8.4, so 8'400'000'000 bytes are
  // still 8 GB and one more byte makes 16 GB. A terabyte counts as 1024 of these gigabytes, which
  // puts its limit at 1075.2 and that of 2 TB at 2150.4. Zero falls to the smallest size, so
  // callers must rule out an unread capacity beforehand.
  struct Case {
    std::int64_t bytes;
    const char* want;
  };
  const Case cases[] = {
      {16'239'927'296, "16 GB"},  // a real 16 GB unit's TotalDiskCapacity
      {15'715'639'296, "16 GB"},  // and its TotalDataCapacity
      {64'100'000'000, "64 GB"},
      {127'900'000'000, "128 GB"},
      {127'868'000'000, "128 GB"},
      {1'000'000'000'000, "1 TB"},
      {0, "8 GB"},
      {8'400'000'000, "8 GB"},  // exactly 5 % above
      {8'400'000'001, "16 GB"},
      {16'800'000'000, "16 GB"},
      {16'800'000'001, "32 GB"},
      {67'200'000'000, "64 GB"},
      {67'200'000'001, "128 GB"},
      {1'075'200'000'000, "1 TB"},
      {1'075'200'000'001, "2 TB"},
      {2'150'400'000'000, "2 TB"},
      {2'150'400'000'001, "2150 GB"},  // beyond every marketed size: the rounded quotient
      {3'000'000'000'000, "3000 GB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(NominalCapacity(c.bytes), c.want);
  }
}

}  // namespace
}  // namespace velkaro::inspect
