// String, Int, Uint, Bool and Dict over every kind of value, and Path over nested dictionaries.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "plistx/plist.h"

namespace velkaro::plistx {
namespace {

// Checks the typed accessors against one table of values, then the walk through nested
// dictionaries. A row holds one value and the answers wanted from String, Int, Uint and Bool, so
// it shows both the conversions that work and those that must refuse. The helper builds data
// values from text; rows with NUL bytes pass a view with an explicit length, since a plain literal
// would end at its first NUL. The path rows compare node addresses, not contents, so they also
// show that a lookup points into the original tree.
Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(Accessors, Table) {
  constexpr auto none = std::nullopt;
  constexpr auto i64min = std::numeric_limits<std::int64_t>::min();
  struct Case {
    const char* name;
    Value v;
    std::optional<std::string> str;
    std::optional<std::int64_t> i;
    std::optional<std::uint64_t> u;
    // Not optional like the others: Bool has no answer for "wrong kind", so whatever is not true
    // gives false.
    bool b;
  };
  // Int and Uint share the 64 bits of a stored integer: 18446744073709550650 is 2^64 - 966, so Int
  // reads -966 and Uint the number itself. Reals are cut toward zero first, so -0.5 becomes 0 and
  // passes Uint, while -2.9 becomes -2 and does not. Reals are not wrapped: 2^63 is just past
  // int64 and only Uint takes it.
  const Case cases[] = {
      {"string", "ABC", "ABC", none, none, false},
      {"empty string", "", "", none, none, false},
      {"data with trailing NULs", bytes(std::string_view("ABC\0\0\0", 6)), "ABC", none, none,
       false},
      {"data with 0x01",
       bytes("A\x01"
             "B"),
       none, none, none, false},
      {"data with a tab", bytes("A\tB"), "A\tB", none, none, false},
      {"data with a newline", bytes("A\nB"), none, none, none, false},
      {"data of NULs only", bytes(std::string_view("\0\0", 2)), "", none, none, false},
      {"data with an inner NUL", bytes(std::string_view("A\0B", 3)), none, none, none, false},
      {"data not UTF-8", Bytes{0x41, 0xFF}, none, none, none, false},
      {"data UTF-8", bytes("Grüße"), "Grüße", none, none, false},
      {"int", 42, none, 42, 42, false},
      {"negative int", -7, none, -7, none, false},
      {"int64 min", i64min, none, i64min, none, false},
      {"uint64 in int64 range", std::uint64_t{5}, none, 5, 5, false},
      {"uint64 above int64", std::uint64_t{1} << 63, none, i64min, std::uint64_t{1} << 63, false},
      // A discharge current as IOKit stores it and Apple's tools write it.
      {"uint64 holding a negative value", std::uint64_t{18446744073709550650u}, none, -966,
       std::uint64_t{18446744073709550650u}, false},
      {"real 2.9", 2.9, none, 2, 2, false},
      {"real -2.9", -2.9, none, -2, none, false},
      {"real -0.5", -0.5, none, 0, 0, false},
      {"real 2.0", 2.0, none, 2, 2, false},
      {"single-precision real -2.9", -2.9f, none, -2, none, false},
      {"real beyond int64", 1e19, none, none, 10'000'000'000'000'000'000u, false},
      {"real -2^63", -9223372036854775808.0, none, i64min, none, false},
      {"real 2^63", 9223372036854775808.0, none, none, std::uint64_t{1} << 63, false},
      {"real NaN", std::numeric_limits<double>::quiet_NaN(), none, none, none, false},
      {"real inf", std::numeric_limits<double>::infinity(), none, none, none, false},
      {"true", true, none, none, none, true},
      {"false", false, none, none, none, false},
      {"null", Value(), none, none, none, false},
      {"date", Date{1}, none, none, none, false},
      {"array", Array{1}, none, none, none, false},
      {"dict", Dictionary{{"a", 1}}, none, none, none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(String(c.v), c.str);
    EXPECT_EQ(Int(c.v), c.i);
    EXPECT_EQ(Uint(c.v), c.u);
    EXPECT_EQ(Bool(c.v), c.b);
    // Dict needs no column, as it must give a pointer exactly when the value holds a dictionary.
    EXPECT_EQ(Dict(c.v) != nullptr, c.v.holds<Dictionary>());
  }
}

TEST(Accessors, Path) {
  const Value v(Dictionary{
      {"Diagnostics", Dictionary{{"IORegistry", Dictionary{{"CycleCount", 12}}}}},
      {"List", Array{Dictionary{{"k", 1}}}},
  });
  struct Case {
    std::vector<std::string> keys;
    const Value* want;
  };
  // This pointer comes from Path itself, so the row that expects it only repeats the walk; the
  // CycleCount row takes its last step with find and so checks the walk by another route.
  const Value* registry = Path(v, {"Diagnostics", "IORegistry"});
  ASSERT_NE(registry, nullptr);
  const Case cases[] = {
      {{}, &v},
      {{"Diagnostics", "IORegistry"}, registry},
      {{"Diagnostics", "IORegistry", "CycleCount"}, find(*Dict(*registry), "CycleCount")},
      {{"Diagnostics", "Missing"}, nullptr},
      {{"Diagnostics", "IORegistry", "CycleCount", "deeper"}, nullptr},  // not a dictionary
      {{"List", "0"}, nullptr},                                          // arrays are not walked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    EXPECT_EQ(Path(v, std::span<const std::string>(c.keys)), c.want);
  }
  EXPECT_EQ(Int(*Path(v, {"Diagnostics", "IORegistry", "CycleCount"})), 12);
}

}  // namespace
}  // namespace velkaro::plistx
