// Text: printable values lose their NUL padding; padding alone and binary bytes are no text.
#include "syscfg/text.h"

#include <gtest/gtest.h>

namespace velkaro::syscfg {
namespace {

TEST(Text, Table) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    // A std::string, so that NULs written with the s suffix count towards the length; a plain
    // literal would end at the first one.
    std::string value;
    std::optional<std::string> want;
  };
  // Space (0x20) and tilde (0x7e) are the two ends of the printable range, and the delete byte
  // 0x7f lies just past it. One unprintable byte before the padding rejects the whole value
  // instead of shortening it.
  const Case cases[] = {
      {"serial with padding", "F2LX00000000\0\0\0\0"s, "F2LX00000000"},
      {"full sixteen bytes", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
      {"space and tilde are printable", " ~\0"s, " ~"},
      {"only padding", std::string(16, '\0'), std::nullopt},
      {"empty", "", std::nullopt},
      {"delete byte", "AB\x7f\0"s, std::nullopt},
      {"NUL inside the text", "AB\0CD\0"s, std::nullopt},
      {"address bytes", "\xa4\xc3\xf0\x12\x34\x56\0\0"s, std::nullopt},
      {"control byte", "AB\tCD", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Text(asBytes(c.value)), c.want);
  }
}

}  // namespace
}  // namespace velkaro::syscfg
