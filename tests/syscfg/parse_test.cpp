// Parse: the block's header and entry table checks, inline and pointer entries, and pointers
// that address data outside the block (as real phones hand it out).
#include "syscfg/parse.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "block_builder.h"

namespace velkaro::syscfg {
namespace {

using testing::BlockBuilder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Returns the whole stored value, NUL padding included, which is why checks on inline entries
// compare a prefix. The marker keeps a missing tag apart from an empty value.
std::string textOf(const Block& b, const std::string& tag) {
  auto it = b.values.find(tag);
  return it == b.values.end() ? "<absent>" : std::string(asChars(it->second));
}

// Separates two kinds of failure. A short header or wrong magic carries ErrNotSysCfg, while a
// block with good magic whose table does not fit gets an error without that identity.
TEST(Parse, RefusesWhatIsNoBlock) {
  Bytes wrongMagic = BlockBuilder(0).bytes;
  wrongMagic[0] = 'S';
  wrongMagic[1] = 'C';
  wrongMagic[2] = 'f';
  wrongMagic[3] = 'g';  // the tag in reading order, not as stored
  Bytes tooShort = BlockBuilder(0).bytes;
  // An empty table leaves just the 24-byte header, so dropping one byte gives the 23 of the first
  // case.
  tooShort.pop_back();

  struct Case {
    const char* name;
    Bytes block;
    const char* wantText;
    bool wantNotSysCfg;
  };
  const Case cases[] = {
      {"23 bytes", tooShort, "syscfg: not a syscfg block", true},
      {"empty", {}, "syscfg: not a syscfg block", true},
      {"magic in reading order", wrongMagic, "syscfg: not a syscfg block", true},
      {"table one byte short",
       [] {
         // 24 bytes of header and two entries of 20 bytes each.
         Bytes b = BlockBuilder(2).bytes;  // 64 bytes
         b.pop_back();
         return b;
       }(),
       "syscfg: 2 entries do not fit in 63 bytes", false},
      {"count that would overflow 32 bits",
       [] {
         // 24 + 40 gives 64 real bytes, and the count at offset 20 is then overwritten. In 32
         // bits, 0xFFFFFFFF * 20 + 24 wraps to 4, which would seem to fit in 64, so the size check
         // must use wider arithmetic.
         Bytes b = BlockBuilder(0, 40).bytes;
         testing::putLE32(b, 20, 0xFFFFFFFF);
         return b;
       }(),
       "syscfg: 4294967295 entries do not fit in 64 bytes", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto parsed = Parse(c.block);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().text(), c.wantText);
    // Compared in both directions, so a table error that claimed to be ErrNotSysCfg would fail as
    // well.
    EXPECT_EQ(is(parsed.error(), ErrNotSysCfg), c.wantNotSysCfg);
  }
}

TEST(Parse, EmptyTableGivesEmptyBlock) {
  auto parsed = Parse(BlockBuilder(0).bytes);
  ASSERT_TRUE(parsed) << parsed.error().text();
  EXPECT_THAT(parsed->values, IsEmpty());
  EXPECT_THAT(parsed->unread, IsEmpty());
}

TEST(Parse, InlineEntriesKeepAllSixteenBytes) {
  auto parsed =
      Parse(BlockBuilder(2).inlineEntry("SrNm", "F2LX00000000").inlineEntry("Regn", "LL/A").bytes);
  ASSERT_TRUE(parsed) << parsed.error().text();
  // Twelve characters and four NULs: the parser hands out the full value field and leaves removing
  // the padding to others.
  Bytes serial{'F', '2', 'L', 'X', '0', '0', '0', '0', '0', '0', '0', '0', 0, 0, 0, 0};
  EXPECT_EQ(parsed->values.at("SrNm"), serial);
  EXPECT_EQ(parsed->values.at("Regn").size(), 16u);
}

TEST(Parse, PointerEntriesUpToTheLastByte) {
  // Two entries (64 bytes of header and table), then 8 bytes of data.
  auto block = [](std::uint32_t size, std::uint32_t offset) {
    // The table ends at 24 + 2 * 20 = 64, where the data starts, and the block ends at 72.
    return BlockBuilder(2, 8)
        .inlineEntry("Mod#", "MT572")
        .pointer("BCMS", size, offset)
        .data(64, "BACKCAM1");
  };
  // 64 + 8 = 72 is exactly the block's size, so the last byte still belongs to the value.
  auto exact = Parse(block(8, 64).bytes);
  ASSERT_TRUE(exact) << exact.error().text();
  EXPECT_EQ(textOf(*exact, "BCMS"), "BACKCAM1");
  EXPECT_THAT(exact->unread, IsEmpty());

  // A size of zero at offset 72 reads nothing and is still in range. The tag gets an empty value,
  // which differs from being absent.
  auto zeroAtEnd = Parse(block(0, 72).bytes);
  ASSERT_TRUE(zeroAtEnd) << zeroAtEnd.error().text();
  EXPECT_EQ(textOf(*zeroAtEnd, "BCMS"), "");

  // The first two end at 73, one byte past the block, once through the offset and once through the
  // size. The last two add up to 0 in 32 bits, so a wrapped sum would pass a plain comparison with
  // 72.
  for (auto [size, offset] :
       {std::pair{8u, 65u}, {9u, 64u}, {1u, 0xFFFFFFFFu}, {0xFFFFFFFFu, 1u}}) {
    SCOPED_TRACE(::testing::PrintToString(std::pair{size, offset}));
    auto past = Parse(block(size, offset).bytes);
    // A pointer out of range does not fail the parse; its tag goes to `unread` instead.
    ASSERT_TRUE(past) << past.error().text();
    EXPECT_EQ(textOf(*past, "BCMS"), "<absent>");
    EXPECT_EQ(textOf(*past, "Mod#").substr(0, 5), "MT572") << "the inline entries survive";
    EXPECT_THAT(past->unread, ElementsAre("BCMS"));
  }
}

TEST(Parse, LaterEntryReplacesEarlierOne) {
  auto parsed =
      Parse(BlockBuilder(2).inlineEntry("Regn", "LL/A").inlineEntry("Regn", "ZP/A").bytes);
  ASSERT_TRUE(parsed) << parsed.error().text();
  EXPECT_EQ(textOf(*parsed, "Regn").substr(0, 4), "ZP/A");
}

// Batt fails twice but is named once. FCMS fails first and then succeeds at 124, which is 24 + 5 *
// 20, the start of the four data bytes, so it leaves the unread list.
TEST(Parse, TagIsUnreadOnlyWhileNoEntryGaveItAValue) {
  auto parsed = Parse(BlockBuilder(5, 4)
                          .pointer("Batt", 4, 4096)
                          .pointer("Batt", 4, 8192)
                          .pointer("FCMS", 4, 4096)
                          .pointer("FCMS", 4, 124)
                          .inlineEntry("MtSN", "INLINE")
                          .data(124, "CAM1")
                          .bytes);
  ASSERT_TRUE(parsed) << parsed.error().text();
  EXPECT_THAT(parsed->unread, ElementsAre("Batt"));
  EXPECT_EQ(textOf(*parsed, "FCMS"), "CAM1");
}

// A block as an iPhone XS hands it out through MobileGestalt: its size word says 1344 bytes, the
// header and 66 entries, and every pointer addresses data near 120 KB that was not handed out.
TEST(Parse, PhoneBlockKeepsInlineValuesAndNamesThePointersItCouldNotRead) {
  BlockBuilder b(66);
  b.inlineEntry("SrNm", "F2LX00000000")
      .inlineEntry("Mod#", "MT572")
      .inlineEntry("Regn", "LL/A")
      .inlineEntry("MLB#", "F0X000000000000A")
      .inlineEntry("WMac", "\xa4\xc3\xf0\x12\x34\x56")
      .inlineEntry("BMac", "\xa4\xc3\xf0\x12\x34\x57")
      .inlineEntry("ClrC", "\x01\x02\x03\x00\xe4\xe4\xe2\x00")
      .inlineEntry("DClr", "\x02\x00\x00\x00\xd7\xd9\xd8\x00")
      .pointer("Batt", 64, 120000)
      .pointer("BCMS", 64, 120064)
      .pointer("FCMS", 64, 120128)
      .pointer("MtSN", 32, 120192)
      .pointer("CBAT", 296, 130776);
  // The table has 66 slots and 13 are taken above. The two letters keep the 53 filler tags
  // distinct, since a repeated tag would replace a value and lower the count: 13 gives X0Na, 39
  // gives X0Nb and 65 gives X0Nc.
  for (int i = 13; i < 66; ++i)
    b.inlineEntry(
        std::string("X0") + static_cast<char>('A' + i % 26) + static_cast<char>('a' + i / 26),
        "pad");
  // 24 + 66 * 20, with no data area after the table.
  ASSERT_EQ(b.bytes.size(), 1344u);

  auto parsed = Parse(b.bytes);
  ASSERT_TRUE(parsed) << parsed.error().text();
  EXPECT_EQ(textOf(*parsed, "SrNm").substr(0, 12), "F2LX00000000");
  EXPECT_EQ(textOf(*parsed, "Regn").substr(0, 4), "LL/A");
  EXPECT_EQ(parsed->values.at("WMac")[5], 0x56);
  // Eight named inline entries and 53 fillers; the five pointers add no value.
  EXPECT_EQ(parsed->values.size(), 8u + 53u);
  // ElementsAre also fixes the order, which is that of the table.
  EXPECT_THAT(parsed->unread, ElementsAre("Batt", "BCMS", "FCMS", "MtSN", "CBAT"));
}

}  // namespace
}  // namespace velkaro::syscfg
