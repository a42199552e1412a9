// What device text looks like in every text output: nothing a phone sends can start a line, drive
// the terminal or reorder the reader's view, and ordinary text in any script is kept.
#include <gtest/gtest.h>

#include "base/quote.h"

namespace velkaro {
namespace {

TEST(PlainTextTest, ControlsAreShownAndTextIsKept) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"ascii", "Anna's iPhone", "Anna's iPhone"},
      {"chinese", "张伟的 iPhone", "张伟的 iPhone"},
      {"hebrew and arabic letters", "אייפון של דנה · آيفون", "אייפון של דנה · آيفون"},
      {"emoji", "📱 Phone", "📱 Phone"},
      {"line break", "x\nVerdict: No problems found", "x\\nVerdict: No problems found"},
      {"carriage return and tab", "a\rb\tc", "a\\rb\\tc"},
      {"escape sequence", "\x1b[2J\x1b[31mred", "\\x1b[2J\\x1b[31mred"},
      {"nul, bell and DEL", std::string("a\0b\a\x7f", 5), "a\\x00b\\x07\\x7f"},
      {"C1 control (NEL)", "a\u0085b", "a\\u0085b"},
      {"C1 CSI", "a\u009b2Jb", "a\\u009b2Jb"},
      {"line and paragraph separators", "a\u2028b\u2029c", "a\\u2028b\\u2029c"},
      {"right-to-left override", "gpj.\u202eexe", "gpj.\\u202eexe"},
      {"every bidi control", "\u202a\u202b\u202c\u202d\u2066\u2067\u2068\u2069\u200e\u200f\u061c",
       "\\u202a\\u202b\\u202c\\u202d\\u2066\\u2067\\u2068\\u2069\\u200e\\u200f\\u061c"},
      {"invalid UTF-8", "a\xff\xc3(b\xe2\x82", "a\\xff\\xc3(b\\xe2\\x82"},
      {"overlong and surrogate", "\xc0\xaf\xed\xa0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"},
      {"neighbours of the escaped ranges kept", "\u00a0\u2027\u202f\u2065\u206a",
       "\u00a0\u2027\u202f\u2065\u206a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plainText(c.in), c.out);
    EXPECT_EQ(plainText(c.out), c.out);  // what it shows stays as it is when shown again
  }
}

}  // namespace
}  // namespace velkaro
