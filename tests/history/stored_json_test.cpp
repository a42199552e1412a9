// Stored rows anyone with access to the database may have changed: each reads back within bounds,
// as a value or as an error, and -compare and the window's stored report refuse what is refused.
#include "history/stored_json.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "history/compress.h"
#include "history/facts.h"
#include "history/stored_report.h"

namespace velkaro::history {
namespace {

std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(StoredJson, EveryRowStaysBounded) {
  struct Case {
    const char* name;
    std::string text;
    bool reads;
  };
  const Case cases[] = {
      // A 58 KB compressed row: read back whole, it once took 2.4 GB to parse.
      {"60 MiB of nested brackets", std::string(30 << 20, '[') + std::string(30 << 20, ']'), false},
      {"nested brackets under a report's member",
       R"({"Lang": "en", "Summary": )" + repeat("[", 29'000) + repeat("]", 29'000) + "}", false},
      {"nested objects", repeat(R"({"a":)", 10'000) + "1" + repeat("}", 10'000), false},
      {"nesting at the limit", repeat("[", stored::kMaxDepth) + repeat("]", stored::kMaxDepth),
       true},
      {"nesting one past the limit",
       repeat("[", stored::kMaxDepth + 1) + repeat("]", stored::kMaxDepth + 1), false},
      {"brackets inside a string are text", R"({"Lang": ")" + repeat("[{\\\"", 10'000) + R"("})",
       true},
      {"more values than the limit", "[" + repeat("0,", stored::kMaxValues) + "0]", false},
      {"larger than the stored limit", std::string(kMaxReportSize + 1, ' '), false},
      {"no JSON", "{\"Lang\": ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = stored::parse(c.text);
    EXPECT_EQ(doc.has_value(), c.reads) << (doc ? "" : doc.error().text());
    if (c.reads) continue;
    EXPECT_FALSE(factsOf(c.text));
    EXPECT_FALSE(storedReport({.id = 1, .report = c.text}));
  }
}

TEST(StoredJson, OneMemberIsReadAloneFromTheTopLevel) {
  const std::string facts =
      R"({"Verdict": {"FirstIssue": {"en": "A, b: {c}]"}}, "List": [1, {"d": 2}]})";
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> member;  // as nlohmann writes it; none: the document has none
  };
  const Case cases[] = {
      {"between others", R"({"Lang": "en", "Facts": )" + facts + R"(, "Sign": "x"})", facts},
      {"last, after a member that nests and quotes its name",
       R"({"Views": {"Facts": [1], "a": "\"Facts\": 2, }"}, "Facts": )" + facts + "}", facts},
      {"a plain value", R"({"Facts": "words, and more"})", R"("words, and more")"},
      {"only a deeper one", R"({"Views": {"Facts": {"a": 1}}})", std::nullopt},
      {"a document cut off inside it", R"({"Facts": {"a": 1)", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = stored::parse(c.text, "Facts");
    ASSERT_TRUE(doc) << doc.error().text();
    ASSERT_TRUE(doc->is_object());
    if (!c.member) {
      EXPECT_TRUE(doc->empty()) << doc->dump();
      continue;
    }
    ASSERT_EQ(doc->size(), 1u) << doc->dump();
    EXPECT_EQ(stored::member(*doc, "Facts"), stored::json::parse(*c.member));
  }
  // The bounds hold for the whole document, and the member itself must be JSON.
  EXPECT_FALSE(stored::parse(R"({"Views": )" + repeat("[", stored::kMaxDepth + 1) +
                                 repeat("]", stored::kMaxDepth + 1) + R"(, "Facts": 1})",
                             "Facts"));
  EXPECT_FALSE(stored::parse(R"({"Facts": {"a": }, "b": 1})", "Facts"));
}

}  // namespace
}  // namespace velkaro::history
