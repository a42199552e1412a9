// The exact output of both writers, and what they refuse to encode.
#include <gtest/gtest.h>

#include <limits>

#include "plistx/plist.h"
#include "raw_bplist.h"

namespace velkaro::plistx {
namespace {

using testing::raw;
using testing::operator+;

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

Value nested(int depth) {
  Value v = Array{};
  for (int i = 1; i < depth; ++i) v = Array{std::move(v)};
  return v;
}

TEST(XmlWriter, CompactOutput) {
  const Value v(Dictionary{
      {"a", 1},
      {"b", Array{}},
      {"c&<>", "x & <y> \r"},
      {"d", Bytes{'A', 'B', 'C', 'D'}},
      {"e", 0.1},
      {"f", true},
      {"g", Date{1704164645.0 - 978307200.0 + 0.75}},
      {"h", Dictionary{}},
      {"i", std::numeric_limits<std::uint64_t>::max()},
      {"j", -1e-7},
  });
  auto out = encodeXML(v);
  ASSERT_TRUE(out) << out.error().text();
  EXPECT_EQ(text(*out),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\"><dict>"
            "<key>a</key><integer>1</integer>"
            "<key>b</key><array/>"
            "<key>c&amp;&lt;&gt;</key><string>x &amp; &lt;y&gt; &#13;</string>"
            "<key>d</key><data>QUJDRA==</data>"
            "<key>e</key><real>0.1</real>"
            "<key>f</key><true/>"
            "<key>g</key><date>2024-01-02T03:04:05Z</date>"
            "<key>h</key><dict/>"
            "<key>i</key><integer>18446744073709551615</integer>"
            "<key>j</key><real>-1e-07</real>"
            "</dict></plist>");
}

TEST(BinaryWriter, SmallestSizesAndSharedStrings) {
  // The key "a" and the string value "a" are one object.
  auto out = encodeBinary(Value(Dictionary{{"a", 1}, {"b", "a"}}));
  ASSERT_TRUE(out) << out.error().text();
  const Bytes want =
      raw("bplist00") +
      raw({0xD2, 1,   2,    3,   1,           // dict: keys 1 2, values 3 1
           0x51, 'a', 0x51, 'b',              // strings
           0x10, 1,                           // one-byte integer
           8,    13,  15,   17,               // one-byte offsets
           0,    0,   0,    0,   0, 0, 1, 1,  // offset size 1, reference size 1
           0,    0,   0,    0,   0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 19});
  EXPECT_EQ(*out, want);
}

TEST(Writers, RefuseWhatTheyCannotEncode) {
  struct Case {
    const char* name;
    Value v;
    bool xmlFails;
    bool binaryFails;
  };
  const Case cases[] = {
      {"null", Value(Array{Value()}), true, false},
      {"string not UTF-8", Value(Array{"\xC3\x28"}), true, true},
      {"key not UTF-8", Value(Dictionary{{"\xFF", 1}}), true, true},
      {"overlong UTF-8", Value(Array{"\xC0\xAF"}), true, true},
      {"control character", Value(Array{"a\x01"}), true, false},
      {"NUL character", Value(Array{std::string("a\0", 2)}), true, false},
      {"U+FFFE", Value(Array{"\xEF\xBF\xBE"}), true, false},
      {"date not finite", Value(Array{Date{std::numeric_limits<double>::infinity()}}), true, false},
      {"date after 9999", Value(Array{Date{1e12}}), true, false},
      {"nesting 513", nested(513), true, true},
      {"nesting 512", nested(512), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(!encodeXML(c.v), c.xmlFails);
    EXPECT_EQ(!encodeBinary(c.v), c.binaryFails);
  }
}

}  // namespace
}  // namespace velkaro::plistx
