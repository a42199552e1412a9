// What the readers accept: real-shaped XML as devices and tools write it, and binary object kinds
// that our own writer never produces.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "plistx/plist.h"
#include "raw_bplist.h"

namespace velkaro::plistx {
namespace {

using testing::raw;
using testing::RawBplist;
using testing::operator+;

// Feeds documents to parse and Decode and compares the resulting values exactly. XML cases are
// written as text, while binary ones wrap hand-written objects in RawBplist, because the project's
// own encoder would not produce them. Tests use Decode where the root is a dictionary and parse
// where a bare value of another kind is the root. The date test also sends its result through
// encodeXML, since the harm it guards against shows only when the date is written again.
TEST(XmlReader, RealShapedDocument) {
  const std::string doc = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<!-- indentation, comments and CDATA are all fine -->
	<key>BatteryData</key>
	<data>
	QUJD
	REVG
	</data>
	<key>CycleCount</key>
	<integer> 412 </integer>
	<key>Negative</key>
	<integer>-9223372036854775808</integer>
	<key>Huge</key>
	<integer>18446744073709551615</integer>
	<key>Plus</key>
	<integer>+7</integer>
	<key>Reals</key>
	<array><real>nan</real><real>inf</real><real>-inf</real><real>1e3</real><real>-0.25</real></array>
	<key>When</key>
	<date>2024-01-02T03:04:05Z</date>
	<key>Fraction</key>
	<date>2001-01-01T00:00:01.5Z</date>
	<key>Name</key>
	<string><![CDATA[a <b> & c]]> &amp; &#x4E2D;</string>
	<key>Empty</key>
	<string/>
	<key>Yes</key>
	<true/>
</dict>
</plist>
)";
  auto v = Decode(raw(doc));
  ASSERT_TRUE(v) << v.error().text();
  const Dictionary& d = *v;
  // QUJD and REVG are base64 for ABC and DEF; the tabs and line breaks around them must be
  // skipped, not decoded.
  EXPECT_EQ(d.at("BatteryData"), Value(raw("ABCDEF")));
  EXPECT_EQ(d.at("CycleCount"), Value(412));
  EXPECT_EQ(d.at("Negative"), Value(std::numeric_limits<std::int64_t>::min()));
  EXPECT_EQ(d.at("Huge"), Value(std::numeric_limits<std::uint64_t>::max()));
  EXPECT_EQ(d.at("Plus"), Value(7));
  const Array& reals = *d.at("Reals").get<Array>();
  // NaN is unequal to itself, so this element can't be compared with a Value as the others are.
  EXPECT_TRUE(std::isnan(*reals[0].get<double>()));
  EXPECT_EQ(reals[1], Value(std::numeric_limits<double>::infinity()));
  EXPECT_EQ(reals[2], Value(-std::numeric_limits<double>::infinity()));
  EXPECT_EQ(reals[3], Value(1000.0));
  EXPECT_EQ(reals[4], Value(-0.25));
  // 2024-01-02T03:04:05Z is 1704164645 Unix seconds.
  EXPECT_EQ(d.at("When"), Value(Date{1704164645.0 - 978307200.0}));
  // Dates count seconds from the start of 2001 in UTC, so this one is simply 1.5.
  EXPECT_EQ(d.at("Fraction"), Value(Date{1.5}));
  // The CDATA section, the text after it and both references have to be joined into one string,
  // with the spaces between them kept.
  EXPECT_EQ(d.at("Name"), Value("a <b> & c & 中"));
  EXPECT_EQ(d.at("Empty"), Value(""));
  EXPECT_EQ(d.at("Yes"), Value(true));
}

// Apple's writer escapes only "&", "<" and ">": control characters arrive raw in strings and
// keys, which XML 1.0 forbids. They are read as they are; everything else stays refused.
TEST(XmlReader, RawControlCharactersAsAppleWritesThem) {
  const std::string marker = "\xF4\x8F\xBF\xBD";  // what the reader uses internally
  const std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
      "<key>DeviceName</key><string>Anna\x01's \x1biPhone</string>"
      "<key>k\x02ey</key><string>" +
      std::string("\0", 1) +
      "\x1f</string>"
      "<key>Private</key><string>" +
      marker + "@" + marker +
      "</string>"
      "<key>Count</key><integer>7</integer></dict></plist>";
  auto v = Decode(raw(doc));
  ASSERT_TRUE(v) << v.error().text();
  EXPECT_EQ(v->at("DeviceName"), Value("Anna\x01's \x1biPhone"));
  // The explicit length keeps both bytes; without it the literal would end at its leading NUL and
  // an empty string would be expected.
  EXPECT_EQ(v->at("k\x02ey"), Value(std::string("\0\x1f", 2)));
  EXPECT_EQ(v->at("Private"), Value(marker + "@" + marker)) << "text never mistaken for escapes";
  EXPECT_EQ(v->at("Count"), Value(7));

  // A reference to the marker is text too, whatever follows it; read otherwise, "é" after it
  // once became a byte that is no UTF-8.
  auto refs =
      Decode(raw("<dict><key>a\x01</key><string>&#x10FFFD;A&#1114109;é&#x10FFFD;"
                 "</string></dict>"));
  ASSERT_TRUE(refs) << refs.error().text();
  // The hexadecimal 10FFFD and the decimal 1114109 are the same character, so the marker is
  // expected three times.
  EXPECT_EQ(refs->at("a\x01"), Value(marker + "A" + marker + "é" + marker));

  // A long document is escaped in pieces; characters on either side of every piece survive.
  std::string text;
  // Grows the text to 2.5 MiB. Each round adds 8 bytes plus the digits of the counter, so the step
  // changes as the counter grows and the multi-byte characters don't keep one fixed alignment to
  // the piece borders.
  for (int i = 0; text.size() < (5u << 20) / 2; ++i)
    text += "\x01" + marker + "é\x1b" + std::to_string(i);
  auto big = Decode(raw("<dict><key>t</key><string>" + text + "</string></dict>"));
  ASSERT_TRUE(big) << big.error().text();
  EXPECT_EQ(big->at("t"), Value(text));

  struct Refused {
    const char* name;
    std::string doc;
  };
  // Each document holds a 0x01 byte, so the rows show that letting controls into strings and keys
  // opens no other door.
  const Refused refused[] = {
      {"control between elements", "<dict>\x01<key>a</key><true/></dict>"},
      {"control in an element name", "<dict><ke\x01y>a</key><true/></dict>"},
      {"control in a number", "<dict><key>a</key><integer>1\x01</integer></dict>"},
      {"internal subset",
       "<!DOCTYPE plist [<!ENTITY e \"x\">]><dict><key>a\x01</key><true/></dict>"},
      {"undeclared entity", "<dict><key>a</key><string>&e;\x01</string></dict>"},
      // The control would be read as the marker's bytes taken for Latin-1 letters.
      {"not UTF-8",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><dict><key>a</key><string>\x01</string>"
       "</dict>"},
      {"too deep",
       [] {
         std::string s;
         for (int i = 0; i < 600; ++i) s += "<array>";
         return s + "<string>\x01</string>";
       }()},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    // The deep document has an array as its root, which Decode would refuse for that reason alone;
    // parse has no such rule.
    EXPECT_FALSE(parse(raw(r.doc)));
  }
}

// A fraction of a second never carries a date into the next second: its XML form, written in
// whole seconds, would name another date, or none after the year 9999.
TEST(XmlReader, DateFractionStaysInItsSecond) {
  struct Case {
    const char* text;
    const char* written;
  };
  // Rounding is what could carry these over. The long fraction is nearest to 1.0 as a double, so
  // adding it would give the next second. The shorter 0.99999 is lost only in the sum:
  // 252423993599 seconds after 2001, doubles lie 2^-15 apart, about 0.00003, so a value 0.00001
  // short of the next second rounds up to it.
  const Case cases[] = {
      {"2001-01-01T00:00:01.99999999999999999999Z", "2001-01-01T00:00:01Z"},
      {"9999-12-31T23:59:59.99999Z", "9999-12-31T23:59:59Z"},
      {"9999-12-31T23:59:59.99999999999999999999Z", "9999-12-31T23:59:59Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto v = parse(raw(std::string("<date>") + c.text + "</date>"));
    ASSERT_TRUE(v) << v.error().text();
    auto xml = encodeXML(*v);
    ASSERT_TRUE(xml) << xml.error().text();
    // The wanted text ends in Z right after the seconds, so it also shows that no fraction is
    // written.
    EXPECT_NE(std::string(xml->begin(), xml->end()).find(c.written), std::string::npos);
  }
}

TEST(XmlReader, RootWithoutPlistElementAndRepeatedKeys) {
  auto v =
      Decode(raw("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>"));
  ASSERT_TRUE(v) << v.error().text();
  EXPECT_EQ(v->at("a"), Value(2));  // the last of repeated keys wins
}

TEST(Decode, ErrorTexts) {
  struct Case {
    const char* name;
    Bytes input;
    std::string want;
  };
  // The root check has its own message without the prefix, while damage is prefixed and names the
  // reader that found it. The first bytes choose that reader: "hello" lacks the binary magic and
  // goes to XML, while the bare magic goes to the binary reader and lacks a trailer.
  const Case cases[] = {
      {"array root", raw("<plist><array/></plist>"), "plist root is not a dictionary"},
      {"binary string root", *encodeBinary(Value("x")), "plist root is not a dictionary"},
      {"no property list", raw("hello"), "decode plist: xml: syntax error (line 1, column 0)"},
      {"binary damage", raw("bplist00"), "decode plist: bplist: truncated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = Decode(c.input);
    ASSERT_FALSE(v);
    EXPECT_EQ(v.error().text(), c.want);
  }
}

TEST(BinaryReader, ObjectKindsOurWriterDoesNotMake) {
  const float single = 3.85f;
  // The object's bytes are cut from the float's own bits, high byte first, so the row rests on no
  // encoding worked out by hand.
  const std::uint64_t singleBits = std::bit_cast<std::uint32_t>(single);
  struct Case {
    const char* name;
    Bytes object;
    Value want;
  };
  // For integers the low nibble is a power of two: 0x10 has 1 byte, 0x13 has 8, 0x14 has 16.
  // Widths below 8 bytes are unsigned, so FF is 255, but 8 bytes are signed, so a final FE after
  // seven FF is -2. A uid's nibble is its byte count less one: 0x81 takes 01 02, or 258. UTF-16
  // counts are in units, so 0x63 covers "A" and a surrogate pair. One-byte strings are read as
  // UTF-8 if they are valid, else as Latin-1: FC alone and C3 BC both give "ü".
  const Case cases[] = {
      {"1-byte int is unsigned", raw({0x10, 0xFF}), Value(255)},
      {"2-byte int is unsigned", raw({0x11, 0xFF, 0xFE}), Value(65534)},
      {"4-byte int is unsigned", raw({0x12, 0xFF, 0xFF, 0xFF, 0xFF}),
       Value(std::int64_t{0xFFFFFFFF})},
      {"8-byte int is signed", raw({0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}),
       Value(-2)},
      {"16-byte int above int64",
       raw({0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
       Value(std::numeric_limits<std::uint64_t>::max())},
      {"16-byte negative int",
       raw({0x14, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
            0xFF, 0xFF, 0xFD}),
       Value(-3)},
      {"16-byte small int", raw({0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}), Value(9)},
      {"4-byte real keeps its width",
       raw({0x22, static_cast<int>(singleBits >> 24), static_cast<int>(singleBits >> 16 & 0xFF),
            static_cast<int>(singleBits >> 8 & 0xFF), static_cast<int>(singleBits & 0xFF)}),
       Value(single)},
      {"uid", raw({0x81, 0x01, 0x02}), Value(258)},
      {"fill", raw({0x0F}), Value()},
      {"UTF-16 with a surrogate pair", raw({0x63, 0x00, 'A', 0xD8, 0x3D, 0xDE, 0x00}), Value("A😀")},
      {"UTF-16 lone surrogate", raw({0x62, 0xD8, 0x3D, 0x00, 'B'}),
       Value("\xEF\xBF\xBD"
             "B")},
      {"one-byte string as Latin-1", raw({0x53, 'G', 0xFC, 'n'}), Value("Gün")},
      {"one-byte string holding UTF-8", raw({0x53, 'G', 0xC3, 0xBC}), Value("Gü")},
      {"count of 15 and more", raw({0x4F, 0x10, 16}) + Bytes(16, 7), Value(Bytes(16, 7))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = parse(RawBplist{{c.object}}.build());
    ASSERT_TRUE(v) << v.error().text();
    EXPECT_EQ(*v, c.want);
  }
}

TEST(BinaryReader, SetsReadAsArraysAndWideReferences) {
  RawBplist p;
  // Has to come before the objects, because ref uses it to choose how many bytes to write.
  p.refSize = 2;
  p.offsetSize = 2;
  // A dictionary lists all its keys and then all its values: objects 1 and 2 are the keys "set"
  // and "", objects 3 and 4 their values. 0xC2 and 0xB1 are the two set kinds. Object 5 is
  // referenced twice and must appear twice, as nothing removes duplicates, and the empty string
  // serves both as a key and as an element.
  p.objects = {raw({0xD2}) + p.ref(1) + p.ref(2) + p.ref(3) + p.ref(4),
               raw({0x53, 's', 'e', 't'}),
               raw({0x60}),
               raw({0xC2}) + p.ref(5) + p.ref(5),
               raw({0xB1}) + p.ref(2),
               raw({0x10, 4})};
  auto v = Decode(p.build());
  ASSERT_TRUE(v) << v.error().text();
  EXPECT_EQ(v->at("set"), Value(Array{4, 4}));
  EXPECT_EQ(v->at(""), Value(Array{""}));
}

}  // namespace
}  // namespace velkaro::plistx
