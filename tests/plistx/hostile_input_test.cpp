// Damaged and malicious documents: each must give an error, quickly, without a crash.
#include <gtest/gtest.h>

#include <string>

#include "plistx/plist.h"
#include "raw_bplist.h"

namespace velkaro::plistx {
namespace {

using testing::raw;
using testing::RawBplist;
using testing::operator+;

const std::string kDoctype =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

Bytes validBinary() {
  return *encodeBinary(Value(Dictionary{{"a", Array{1, 2, 3}}, {"b", "text"}}));
}

// Object i is an array holding object i + 1 twice; the last is a string. Expanded, 2^(levels+1)
// nodes.
Bytes sharedReferenceBomb(int levels = 40) {
  RawBplist p;
  for (int i = 0; i < levels; ++i) p.objects.push_back(raw({0xA2, i + 1, i + 1}));
  p.objects.push_back(raw({0x51, 'x'}));
  return p.build();
}

// A large string referenced from a small array many times over.
Bytes sharedStringBomb() {
  RawBplist p;
  p.refSize = 2;
  p.offsetSize = 4;
  Bytes big = raw({0x4F, 0x12}) + raw({0x00, 0x10, 0x00, 0x00}) + Bytes(1 << 20, 'x');  // 1 MiB
  Bytes top = raw({0xAF, 0x11, 0x01, 0x2C});  // 300 entries
  for (int i = 0; i < 300; ++i) top = top + p.ref(1);
  p.objects = {top, big};
  // 300 MiB of strings from a 1 MiB document.
  return p.build();
}

Bytes deepBinary(int depth) {
  RawBplist p;
  p.refSize = 4;
  p.offsetSize = 4;
  for (int i = 0; i < depth; ++i) p.objects.push_back(raw({0xA1}) + p.ref(i + 1));
  p.objects.push_back(raw({0x09}));
  return p.build();
}

TEST(HostileInput, EveryCaseFails) {
  const Bytes valid = validBinary();
  struct Case {
    const char* name;
    Bytes input;
  };
  const Case cases[] = {
      {"empty", {}},
      {"binary magic only", raw("bplist00")},
      {"binary truncated", Bytes(valid.begin(), valid.end() - 1)},
      {"binary of another version", raw("bplist15") + Bytes(40, 0)},
      {"trailer offset table past the end",
       [] {
         RawBplist p{{raw({0x09})}};
         p.tableOffset = 1000;
         return p.build();
       }()},
      {"trailer offset table inside the header",
       [] {
         RawBplist p{{raw({0x09})}};
         p.tableOffset = 2;
         return p.build();
       }()},
      {"trailer object count beyond the table",
       [] {
         RawBplist p{{raw({0x09})}};
         p.numObjects = 1'000'000;
         return p.build();
       }()},
      {"trailer object count zero",
       [] {
         RawBplist p{{raw({0x09})}};
         p.numObjects = 0;
         return p.build();
       }()},
      {"trailer top object out of range",
       [] {
         RawBplist p{{raw({0x09})}};
         p.top = 1;
         return p.build();
       }()},
      {"offset pointing into the offset table",
       [] {
         RawBplist p{{raw({0xA1, 1}), raw({0x09})}};
         p.badOffset = {{1, 11}};
         return p.build();
       }()},
      {"offset pointing into the header",
       [] {
         RawBplist p{{raw({0x09})}};
         p.badOffset = {{0, 3}};
         return p.build();
       }()},
      {"object reference out of range", RawBplist{{raw({0xA2, 1, 7}), raw({0x09})}}.build()},
      {"self-referencing array", RawBplist{{raw({0xA1, 0})}}.build()},
      {"mutual cycle", RawBplist{{raw({0xA1, 1}), raw({0xD1, 2, 0}), raw({0x51, 'k'})}}.build()},
      {"cycle below a shared object",
       RawBplist{{raw({0xA2, 1, 1}), raw({0xA1, 2}), raw({0xA1, 1})}}.build()},
      {"shared-reference bomb", sharedReferenceBomb()},
      {"shared references within the node limit but far beyond the input", sharedReferenceBomb(19)},
      {"shared-string bomb", sharedStringBomb()},
      {"binary nesting 100000", deepBinary(100'000)},
      {"binary nesting 513", deepBinary(513)},
      {"huge declared data length",
       RawBplist{{raw({0x4F, 0x13, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})}}.build()},
      {"negative declared length",
       RawBplist{{raw({0x5F, 0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})}}.build()},
      {"huge array count", RawBplist{{raw({0xAF, 0x12, 0x7F, 0xFF, 0xFF, 0xFF, 0})}}.build()},
      {"string running past the end", RawBplist{{raw({0x5E, 'a', 'b'})}}.build()},
      {"integer running past the end", RawBplist{{raw({0x13, 1, 2})}}.build()},
      {"count marker that is no integer",
       RawBplist{{raw({0x4F, 0x23, 0, 0, 0, 0, 0, 0, 0, 1})}}.build()},
      {"unknown object marker", RawBplist{{raw({0x70})}}.build()},
      {"dictionary key that is no string", RawBplist{{raw({0xD1, 1, 1}), raw({0x10, 1})}}.build()},
      {"integer beyond 64 bits",
       RawBplist{{raw({0x14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0})}}.build()},
      {"xml unterminated", raw(kDoctype + "<plist version=\"1.0\"><dict><key>a</key><string>b")},
      {"xml unclosed CDATA", raw("<plist><string><![CDATA[a]> </string></plist>")},
      {"xml unclosed CDATA with a raw control character",
       raw("<plist><string><![CDATA[a\x1d]> </string></plist>")},
      {"xml ends inside an element with a raw control character",
       raw("<plist><dict><key>a\x1d</key><string>b")},
      {"xml nesting 100000", raw(repeat("<array>", 100'000))},
      {"xml nesting 513", raw(repeat("<array>", 513) + repeat("</array>", 513))},
      {"xml entity expansion",
       raw("<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\">"
           "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c "
           "\"&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
           "<plist><string>&c;</string></plist>")},
      {"xml external entity", raw("<!DOCTYPE plist [<!ENTITY x SYSTEM "
                                  "\"file:///etc/passwd\">]><plist><string>&x;</string></plist>")},
      {"xml undeclared entity", raw(kDoctype + "<plist><string>&x;</string></plist>")},
      {"xml invalid base64", raw("<plist><data>AB$D</data></plist>")},
      {"xml base64 with one spare character", raw("<plist><data>QUJDR</data></plist>")},
      {"xml integer beyond uint64", raw("<plist><integer>18446744073709551616</integer></plist>")},
      {"xml integer below int64", raw("<plist><integer>-9223372036854775809</integer></plist>")},
      {"xml integer with junk", raw("<plist><integer>12abc</integer></plist>")},
      {"xml real with junk", raw("<plist><real>1.5x</real></plist>")},
      {"xml invalid date", raw("<plist><date>2024-13-01T00:00:00Z</date></plist>")},
      {"xml unknown element", raw("<plist><float>1</float></plist>")},
      {"xml key without value", raw("<plist><dict><key>a</key></dict></plist>")},
      {"xml value without key", raw("<plist><dict><string>a</string></dict></plist>")},
      {"xml key in an array", raw("<plist><array><key>a</key></array></plist>")},
      {"xml element inside a string", raw("<plist><string><dict/></string></plist>")},
      {"xml text in a dictionary", raw("<plist><dict>text</dict></plist>")},
      {"xml two values in plist", raw("<plist><true/><false/></plist>")},
      {"xml empty plist", raw("<plist></plist>")},
      {"xml not well-formed", raw("<plist><dict></plist>")},
      {"xml invalid UTF-8", raw("<plist><string>\xC3\x28</string></plist>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = parse(c.input);
    EXPECT_FALSE(v) << "parsed a hostile input";
    auto d = Decode(c.input);
    ASSERT_FALSE(d);
    EXPECT_TRUE(d.error().text().starts_with("decode plist: ")) << d.error().text();
  }
}

// Documents at the limits that real data can reach must still be read.
TEST(HostileInput, LimitsLeaveRoomForRealData) {
  EXPECT_TRUE(parse(deepBinary(512)));
  EXPECT_TRUE(parse(raw(repeat("<array>", 512) + repeat("</array>", 512))));
  // A shared object is fine while its expansion stays small.
  EXPECT_TRUE(
      parse(RawBplist{{raw({0xA3, 1, 1, 1}), raw({0xA2, 2, 2}), raw({0x51, 'x'})}}.build()));
  // So is one string shared by 200000 entries: the references themselves take the bytes.
  RawBplist shared;
  shared.refSize = 2;
  Bytes top = raw({0xAF, 0x12, 0x00, 0x03, 0x0D, 0x40});
  for (int i = 0; i < 200'000; ++i) top.insert(top.end(), {0, 1});
  shared.objects = {top, raw({0x51, 'x'})};
  EXPECT_TRUE(parse(shared.build()));
}

}  // namespace
}  // namespace velkaro::plistx
