// FormatValue: the text of every value kind, and the cuts of long containers and texts that
// must count characters, not bytes.
#include "inspect/record/format_value.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plistx/utf.h"

namespace velkaro::inspect {
namespace {

using plistx::Array;
using plistx::Dictionary;
using plistx::Value;

// Copies by length and not up to the first NUL, so the trailing NULs of a test string reach the
// formatter.
Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

Bytes counting(std::size_t n) {
  Bytes b(n);
  // The cast wraps after 255, so byte 256 is 0 again; hexOfCounting masks with 0xFF to match.
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i);
  return b;
}

std::string hexOfCounting(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += fmt::format("{:02x}", i & 0xFF);
  return s;
}

std::size_t codePoints(std::string_view s) {
  std::size_t n = 0, pos = 0;
  while (pos < s.size()) {
    // nextCodePoint moves pos past one whole character, which is what makes the loop end.
    plistx::nextCodePoint(s, pos);
    ++n;
  }
  return n;
}

TEST(FormatValue, EachKind) {
  struct Case {
    const char* name;
    Value value;
    std::string want;
  };
  // Binary data shows at most 24 bytes (48 hex digits), then its full size. Reals stay plain from
  // 0.0001 up to 123456 and switch to an exponent at 1e6 and at 1.5e-5. The date counts seconds
  // from the start of 2001 in UTC: adding 978,307,200 to 732,363,630 gives the Unix time
  // 1,710,670,830, which is 2024-03-17 10:20:30. The string of 5000 characters shows that the
  // container limit does not apply to a string on its own.
  const Case cases[] = {
      {"none", Value(), ""},
      {"string whole, however long", Value(std::string(5000, 's')), std::string(5000, 's')},
      {"data that reads as text, NULs trimmed", Value(bytesOf(std::string("F5K1\0\0", 6))), "F5K1"},
      {"empty data", Value(Bytes{}), ""},
      {"data of NULs only is not text", Value(Bytes{0, 0, 0}), "000000"},
      {"binary data of 24 bytes", Value(counting(24)), hexOfCounting(24)},
      {"binary data of 25 bytes", Value(counting(25)), hexOfCounting(24) + "… (25 B)"},
      {"binary data of 512 bytes", Value(counting(512)), hexOfCounting(24) + "… (512 B)"},
      {"true", Value(true), "true"},
      {"false", Value(false), "false"},
      {"negative integer", Value(std::int64_t{-42}), "-42"},
      {"small unsigned", Value(std::uint64_t{7}), "7"},
      {"unsigned above the signed range reads as signed", Value(std::uint64_t{1} << 63),
       "-9223372036854775808"},
      {"real, plain", Value(3.85), "3.85"},
      {"real, largest plain exponent", Value(123456.0), "123456"},
      {"real, smallest plain exponent", Value(0.0001), "0.0001"},
      {"real, shortest round trip", Value(0.1 + 0.2), "0.30000000000000004"},
      {"real, large", Value(1e6), "1e+06"},
      {"real, small", Value(1.5e-5), "1.5e-05"},
      {"real, negative", Value(-2.5), "-2.5"},
      {"real, not a number", Value(std::nan("")), "NaN"},
      {"real, infinite", Value(-std::numeric_limits<double>::infinity()), "-Inf"},
      // A 4-byte real is shortest in single precision, not as the double it widens to.
      {"single-precision real", Value(3.85f), "3.85"},
      {"single-precision real, large", Value(1.5e7f), "1.5e+07"},
      {"single-precision real, negative", Value(-0.1f), "-0.1"},
      {"date", Value(plistx::Date{732363630}), "2024-03-17T10:20:30Z"},
      {"array", Value(Array{1, "a", true}), "[1, a, true]"},
      {"empty containers", Value(Array{Dictionary{}, Array{}}), "[{}, []]"},
      {"dictionary keys in byte order", Value(Dictionary{{"b", 1}, {"a", true}, {"B", "x"}}),
       "{B: x, a: true, b: 1}"},
      {"nested", Value(Dictionary{{"k", Array{Dictionary{{"x", Bytes{1, 2}}}}}}),
       "{k: [{x: 0102}]}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatValue(c.value), c.want);
  }
}

TEST(FormatValue, LongContainersAreCutByCharacters) {
  // "[" + 2000 wide characters with ", " between them + "]": 5999 characters, far more bytes.
  Array wide(2000, Value("中"));
  std::string text = FormatValue(Value(wide));
  std::string want = "[";
  // The bracket and 1333 groups of three characters make 1 + 3999 = 4000, exactly the limit, so
  // the cut falls after a separator.
  for (int i = 0; i < 1333; ++i) want += "中, ";
  EXPECT_EQ(text, want + "…");
  // The ellipsis comes on top of the limit and is not counted within it.
  EXPECT_EQ(codePoints(text), kContainerTextLimit + 1);

  // Exactly at the limit: "[" + 3998 characters + "]".
  Array exact{Value(std::string(3998, 'x'))};
  EXPECT_EQ(FormatValue(Value(exact)), "[" + std::string(3998, 'x') + "]");
  Array over{Value(std::string(3999, 'x'))};
  // The bracket and 3999 characters already fill the 4000, so the closing bracket is the one that
  // gives way to the ellipsis.
  EXPECT_EQ(FormatValue(Value(over)), "[" + std::string(3999, 'x') + "…");

  // An inner container is cut by itself, and the outer text again.
  Dictionary nested{{"a", Array(3000, Value(1))}, {"b", 2}};
  // The inner array comes back as 4000 characters and an ellipsis. With "{a: " in front it passes
  // the limit again, so the outer cut removes the inner ellipsis and adds its own.
  std::string outer = FormatValue(Value(nested));
  EXPECT_EQ(codePoints(outer), kContainerTextLimit + 1);
  EXPECT_TRUE(outer.starts_with("{a: [1, 1, "));
  EXPECT_TRUE(outer.ends_with("…"));
  // The second key lies beyond the cut, so it must not appear at all.
  EXPECT_EQ(outer.find("b: 2"), std::string::npos);
}

TEST(CutText, KeepsWholeCharacters) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t limit;
    std::string want;
  };
  // The wide row holds 9 bytes in 4 characters; a limit of 3 keeps the first three, which are 6
  // bytes. A text exactly at its limit gets no ellipsis.
  const Case cases[] = {
      {"301 characters", std::string(301, 'v'), 300, std::string(300, 'v') + "…"},
      {"300 characters", std::string(300, 'v'), 300, std::string(300, 'v')},
      {"wide characters counted once", "äöü中", 3, "äöü…"},
      {"empty", "", 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cutText(c.text, c.limit), c.want);
  }
}

}  // namespace
}  // namespace velkaro::inspect
