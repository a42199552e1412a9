// Every kind of value survives both writers and both readers unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plistx/plist.h"

namespace velkaro::plistx {
namespace {

Bytes allBytes() {
  Bytes b;
  for (int i = 0; i < 256; ++i) b.push_back(static_cast<std::uint8_t>(i));
  return b;
}

Array counting(int n) {
  Array a;
  for (int i = 0; i < n; ++i) a.emplace_back(i * 1000);
  return a;
}

// Readers give int64 for every value that fits, so the fixture uses the same forms.
Dictionary everyKind() {
  return Dictionary{
      {"int zero", 0},
      {"int small", 255},
      {"int 2 bytes", 256},
      {"int 4 bytes", 65536},
      {"int 8 bytes", std::int64_t{1} << 32},
      {"int minus one", -1},
      {"int64 min", std::numeric_limits<std::int64_t>::min()},
      {"int64 max", std::numeric_limits<std::int64_t>::max()},
      {"uint64 above int64", std::uint64_t{1} << 63},
      {"uint64 max", std::numeric_limits<std::uint64_t>::max()},
      {"real", 0.1},
      {"real negative", -2.5},
      {"real huge", 1e300},
      {"real tiny", 5e-324},
      {"real whole", 2.0},
      {"real inf", std::numeric_limits<double>::infinity()},
      {"real -inf", -std::numeric_limits<double>::infinity()},
      {"true", true},
      {"false", false},
      {"data", allBytes()},
      {"data empty", Bytes{}},
      {"date", Date{725943845}},
      {"date before 2001", Date{-978307200}},
      {"string empty", ""},
      {"string escapes", "a < b && c > d\r\n\ttab"},
      {"string unicode", "Grüße, 中文, emoji 😀"},
      {"string long", std::string(300, 'x')},
      {"dict empty", Dictionary{}},
      {"array empty", Array{}},
      {"array of 300", counting(300)},  // more than 255 objects: two-byte references
      {"nested", Dictionary{{"list", Array{Dictionary{{"k", "v"}}, Array{Array{}}, "s"}}}},
      {"schlüssel & <key>", "keys are escaped and unicode too"},
  };
}

TEST(RoundTrip, EveryKindThroughBothForms) {
  const Value original(everyKind());
  for (auto [name, encode] : {std::pair{"xml", &encodeXML}, std::pair{"binary", &encodeBinary}}) {
    SCOPED_TRACE(name);
    auto bytes = encode(original);
    ASSERT_TRUE(bytes) << bytes.error().text();
    auto back = parse(*bytes);
    ASSERT_TRUE(back) << back.error().text();
    EXPECT_EQ(*back, original);
  }
}

TEST(RoundTrip, ValuesOnlyTheBinaryFormCarries) {
  const Value original(Dictionary{
      {"null", Value()}, {"nul inside", std::string("a\0b", 3)}, {"single-precision real", 3.85f}});
  auto bytes = encodeBinary(original);
  ASSERT_TRUE(bytes) << bytes.error().text();
  auto back = parse(*bytes);
  ASSERT_TRUE(back) << back.error().text();
  EXPECT_EQ(*back, original);
}

TEST(RoundTrip, NotANumber) {
  const Value nan(Array{std::numeric_limits<double>::quiet_NaN()});
  for (auto encode : {&encodeXML, &encodeBinary}) {
    auto back = parse(*encode(nan));
    ASSERT_TRUE(back) << back.error().text();
    const double* d = (*back->get<Array>())[0].get<double>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(std::isnan(*d));
  }
}

TEST(RoundTrip, ScalarRoot) {
  for (const Value& v : {Value("just text"), Value(42), Value(Bytes{1, 2})}) {
    EXPECT_EQ(*parse(*encodeXML(v)), v);
    EXPECT_EQ(*parse(*encodeBinary(v)), v);
  }
}

}  // namespace
}  // namespace velkaro::plistx
