/*
 * Checks the JSON output from its smallest parts upwards: first strings and numbers through their
 * free functions, then whole documents through JsonWriter. The writer is fed by a sequence of
 * calls in document order, with key() before each value inside an object, and finish() then gives
 * up either the text or an error.
 */
#include "inspect/report/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velkaro::inspect {
namespace {

// The angle brackets and the ampersand are written as escapes, so the text can stand inside an
// HTML script element. Invalid UTF-8 gives one replacement character per byte and not per
// sequence: the two bytes of the truncated one give two.
TEST(JsonString, EscapesWhatJsonAndHtmlNeed) {
  struct Case {
    const char* name;
    std::string in;
    std::string want;
  };
  const Case cases[] = {
      {"plain", "iPhone 13", R"("iPhone 13")"},
      {"html characters", "Settings > Battery & <b>",
       R"("Settings \u003e Battery \u0026 \u003cb\u003e")"},
      {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
      {"short control escapes", "a\nb\rc\td", R"("a\nb\rc\td")"},
      {"other control characters", std::string("\x01\x1f\0", 3), R"("\u0001\u001f\u0000")"},
      {"line and paragraph separators", "a\u2028b\u2029c", R"("a\u2028b\u2029c")"},
      {"other non-ASCII kept", "电池 · “Trust”", "\"电池 · “Trust”\""},
      {"invalid byte",
       "a\xff"
       "b",
       R"("a\ufffdb")"},
      {"truncated sequence", "\xe2\x80", R"("\ufffd\ufffd")"},
      {"surrogate encoded in UTF-8", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
      {"overlong slash", "\xc0\xaf", R"("\ufffd\ufffd")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    appendJsonString(out, c.in);
    EXPECT_EQ(out, c.want);
  }
}

// Plain notation covers magnitudes from 1e-6 up to, but not including, 1e21, as JavaScript writes
// numbers. The digits are the fewest that read back as the same double, so 78.4 stays short while
// 0.1 + 0.2 needs seventeen.
TEST(JsonNumber, ShortestExactWithExponentOnlyAtTheEnds) {
  struct Case {
    double in;
    const char* want;
  };
  const Case cases[] = {
      {2.0, "2"},
      {0, "0"},
      {-0.5, "-0.5"},
      {78.4, "78.4"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e-6, "0.000001"},
      {9.99e-7, "9.99e-7"},
      {-1e-7, "-1e-7"},
      {1.5e-300, "1.5e-300"},
      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},
      {123456789.0, "123456789"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    // A number without a result shows up as "none" in the failure message, where value() would
    // throw.
    EXPECT_EQ(jsonNumber(c.in).value_or("none"), c.want);
  }
  EXPECT_FALSE(jsonNumber(std::nan("")));
  EXPECT_FALSE(jsonNumber(std::numeric_limits<double>::infinity()));
}

TEST(JsonWriter, IndentsTwoBlanksAndWritesEmptyContainersShort) {
  JsonWriter w;
  w.beginObject();
  w.key("A");
  w.integer(-3);
  w.key("Empty");
  w.beginArray();
  w.endArray();
  w.key("None");
  w.beginObject();
  w.endObject();
  w.key("List");
  w.beginArray();
  w.boolean(true);
  w.beginObject();
  w.key("X");
  w.null();
  w.endObject();
  w.endArray();
  w.endObject();
  // finish() is called on an rvalue, so the writer is spent afterwards. The text ends at the
  // closing brace without a line break.
  EXPECT_EQ(std::move(w).finish().value(),
            "{\n"
            "  \"A\": -3,\n"
            "  \"Empty\": [],\n"
            "  \"None\": {},\n"
            "  \"List\": [\n"
            "    true,\n"
            "    {\n"
            "      \"X\": null\n"
            "    }\n"
            "  ]\n"
            "}");
}

// number() does not report the failure itself; the writer keeps it until finish(), so callers need
// to check only once. The valid 1.5 before it does not save the document.
TEST(JsonWriter, ANumberWithoutJsonFormFailsTheDocument) {
  JsonWriter w;
  w.beginArray();
  w.number(1.5);
  w.number(std::numeric_limits<double>::infinity());
  w.endArray();
  auto doc = std::move(w).finish();
  ASSERT_FALSE(doc);
  EXPECT_NE(doc.error().text().find("json"), std::string::npos);
}

}  // namespace
}  // namespace velkaro::inspect
