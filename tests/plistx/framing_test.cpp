// The 4-byte big-endian framing of lockdown and service messages.
#include <gtest/gtest.h>

#include "memory_stream.h"
#include "plistx/plist.h"
#include "raw_bplist.h"

namespace velkaro::plistx {
namespace {

using testing::MemoryStream;
using testing::raw;
using testing::operator+;

// Checks the length-prefixed messages from both ends over a MemoryStream. The helper builds the
// prefix by hand, high byte first, so the expected bytes do not come from the code under test: 100
// becomes 00 00 00 64. Write tests look at the recorded writes, and read tests at the error and at
// how many bytes were taken from the input.
Bytes lengthPrefix(std::uint32_t n) {
  return raw({static_cast<int>(n >> 24), static_cast<int>(n >> 16 & 0xFF),
              static_cast<int>(n >> 8 & 0xFF), static_cast<int>(n & 0xFF)});
}

TEST(Framing, WriteThenReadInOneWrite) {
  const Dictionary msg{{"Request", "GetValue"}, {"Label", "velkaro"}, {"Count", 3}};
  MemoryStream out;
  ASSERT_TRUE(WriteFramed(out, Value(msg)));
  // Prefix and body must go out in a single write, not as two.
  ASSERT_EQ(out.writes.size(), 1u);
  const Bytes& frame = out.writes[0];
  ASSERT_GT(frame.size(), 4u);
  EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 4),
            lengthPrefix(static_cast<std::uint32_t>(frame.size() - 4)));
  EXPECT_EQ(std::string(frame.begin() + 4, frame.begin() + 9), "<?xml");

  MemoryStream in(frame);
  auto back = ReadFramed(in);
  ASSERT_TRUE(back) << back.error().text();
  EXPECT_EQ(*back, msg);
}

TEST(Framing, WriteFailureWritesNothing) {
  MemoryStream out;
  // The byte 0xFF can't occur in UTF-8, so encoding fails, and it must do so before any prefix is
  // sent.
  auto r = WriteFramed(out, Value(Dictionary{{"k", "\xFF"}}));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().text(), "encode plist: string is not valid UTF-8");
  EXPECT_TRUE(out.writes.empty());
}

TEST(Framing, LengthOverLimitFailsBeforeTheBody) {
  // One byte over 64 MiB. The 100 spaces are there to be left alone: a count of 4 read bytes shows
  // that the length was refused before the body was touched.
  MemoryStream in(lengthPrefix(67'108'865) + Bytes(100, ' '));
  auto r = ReadFramed(in);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().text(), "plist message of 67108865 bytes exceeds limit");
  EXPECT_EQ(in.bytesRead(), 4u);
}

TEST(Framing, LengthAtTheLimitIsRead) {
  // A whole 64 MiB body is read; it is no property list, so decoding is what fails.
  MemoryStream in(lengthPrefix(67'108'864) + Bytes(67'108'864, 0));
  auto r = ReadFramed(in);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().text().starts_with("decode plist: ")) << r.error().text();
  EXPECT_EQ(in.bytesRead(), 4u + 67'108'864u);
}

TEST(Framing, StreamErrors) {
  struct Case {
    const char* name;
    Bytes input;
    const ErrorKind* kind;
  };
  // The two errors tell a clean end from a broken one: no byte at all is ErrEOF, while ending
  // inside the prefix or the body, here 7 of 100 bytes, is ErrUnexpectedEOF.
  const Case cases[] = {
      {"nothing", {}, &ErrEOF},
      {"half a length", raw({0, 0}), &ErrUnexpectedEOF},
      {"short body", lengthPrefix(100) + raw("<plist>"), &ErrUnexpectedEOF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStream in(c.input);
    auto r = ReadFramed(in);
    ASSERT_FALSE(r);
    EXPECT_TRUE(is(r.error(), *c.kind)) << r.error().text();
  }
}

TEST(Framing, RootMustBeADictionary) {
  const Bytes body = raw("<plist><array/></plist>");
  MemoryStream in(lengthPrefix(static_cast<std::uint32_t>(body.size())) + body);
  auto r = ReadFramed(in);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().text(), "plist root is not a dictionary");
}

}  // namespace
}  // namespace velkaro::plistx
