// The stored report's compression: a row's blob inflates to exactly the size stored beside it or
// is refused, and a row that claims more than any report holds is refused before inflating.
#include "history/compress.h"

#include <gtest/gtest.h>

namespace velkaro::history {
namespace {

TEST(Compress, ARowInflatesToExactlyItsClaimedSizeOrIsRefused) {
  const std::string text(45'000, 'r');
  const std::string blob = compress(text);
  struct Case {
    const char* name;
    std::string blob;
    std::size_t size;
    bool ok;
  } cases[] = {
      {"as stored", blob, text.size(), true},
      {"claims one byte less", blob, text.size() - 1, false},
      {"claims one byte more", blob, text.size() + 1, false},
      {"claims 4 GiB", blob, std::size_t{0xffffffff}, false},
      {"cut short", blob.substr(0, blob.size() / 2), text.size(), false},
      {"bytes after the stream", blob + "x", text.size(), false},
      {"no zlib stream", "not compressed", 14, false},
      {"empty text", compress(""), 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = decompress(c.blob, c.size);
    ASSERT_EQ(got.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(*got, text.substr(0, c.size));
    }
  }
}

}  // namespace
}  // namespace velkaro::history
