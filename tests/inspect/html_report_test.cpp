#include <gtest/gtest.h>

#include "inspect/analysis/analyze.h"
#include "inspect/html/escape.h"
#include "inspect/html/report_html.h"
#include "inspect/report/mask.h"
#include "phone_fixture.h"

namespace velkaro::inspect {
namespace {

std::size_t count(const std::string& text, std::string_view part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(EscapeText, WritesMarkupAndControlsAsText) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"<b>bold</b>", "&lt;b&gt;bold&lt;/b&gt;"},
      {R"x(<img src=x onerror="alert(1)">)x", "&lt;img src=x onerror=&quot;alert(1)&quot;&gt;"},
      {"<a href='https://evil.example/'>", "&lt;a href=&#39;https://evil.example/&#39;&gt;"},
      {"&amp; stays text", "&amp;amp; stays text"},
      {"Anna\n\x1b[2J", "Anna\\n\\x1b[2J"},                // no line or escape reaches the page raw
      {"\u202egnp.exe", "\\u202egnp.exe"},                 // nor a reordering of what one reads
      {"a\xef\xb7\x90z\xef\xbf\xbe", "a\\ufdd0z\\ufffe"},  // noncharacters break HTML5
      {"\xff", "\\xff"},
      {"张伟的 iPhone · Müller", "张伟的 iPhone · Müller"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(html::escapeText(c.in), c.want);
  }
}

// Markup in every place where a phone's text reaches the page.
Report forged() {
  const std::string tag = R"(<b>x</b><img src=y onerror="z"><a href='w'>v</a><script>s</script>)";
  Report r;
  r.Lang = "en";
  r.Summary = {.DeviceName = "name" + tag,
               .Marketing = "marketing" + tag,
               .Capacity = "capacity" + tag,
               .ColorName = "colour" + tag,
               .IOS = "ios" + tag,
               .ModelNumber = "model" + tag,
               .Serial = "serial" + tag,
               .IMEI = "imei" + tag};
  r.Checks = {
      {.Category = "category" + tag,
       .Title = "Battery health",
       .Value = "value" + tag,
       .Status = Status::Warn,
       .Detail = "detail" + tag,
       .Factory = {.Value = "factory" + tag, .Date = "date" + tag},
       .Read = {.Value = "read" + tag}},
      {.Category = "Security",
       .Title = "Activation Lock",
       .Value = "lock" + tag,
       .Status = Status::Fail},
  };
  r.Sections = {{.Title = "Hardware", .Fields = {{"Available", "available" + tag}}}};
  r.Manual = {"manual" + tag};
  r.Errors = {"error" + tag};
  return r;
}

TEST(HTML, PhoneTextIsNeverMarkup) {
  for (bool masked : {false, true}) {
    SCOPED_TRACE(masked);
    const std::string page = HTML(forged(), masked);
    EXPECT_EQ(count(page, "<b>"), 0u);
    EXPECT_EQ(count(page, "<img"), 0u);
    EXPECT_EQ(count(page, "<script"), 0u);
    EXPECT_EQ(count(page, "<a "), 1u) << "only the coverage page's link";
    EXPECT_EQ(count(page, "href=\""), 1u);
    // The serial number and IMEI are identifiers, masked in one of the two pages.
    for (std::string_view shown :
         {"name", "marketing", "capacity", "colour", "ios", "model", "value", "detail", "factory",
          "read", "date", "lock", "available", "manual", "error", "category"})
      EXPECT_NE(page.find(std::string(shown) + "&lt;b&gt;x&lt;/b&gt;&lt;img src=y onerror=&quot;z"),
                std::string::npos)
          << shown;
  }
}

TEST(HTML, ColourSwatchOnlyForAHexColour) {
  struct Case {
    std::string hex;
    bool swatch;
  } cases[] = {
      {"#1a2B3c", true}, {"#1a2b3", false}, {R"(#"><b>)", false}, {"#1a2b3;", false}, {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    Report r;
    r.Summary.ColorHex = c.hex;
    const std::string page = HTML(r, false);
    EXPECT_EQ(page.find("style=\"background:" + c.hex + "\"") != std::string::npos, c.swatch);
    EXPECT_EQ(count(page, "<b>"), 0u);
  }
}

TEST(HTML, MaskHidesWhatTheWindowHides) {
  const Report r = Analyze(testing::basePhone(), testing::analysisTime(), "en");
  const std::string plain = HTML(r, false);
  const std::string masked = HTML(r, true);
  EXPECT_NE(plain.find(r.Summary.Serial), std::string::npos);
  EXPECT_NE(masked.find(maskedForm(IdKind::Serial, r.Summary.Serial)), std::string::npos);
  EXPECT_EQ(masked.find(r.Summary.Serial), std::string::npos);
  EXPECT_EQ(masked.find(r.UDID), std::string::npos);
  const std::string note = "partly hidden in this report";
  EXPECT_EQ(plain.find(note), std::string::npos);
  EXPECT_NE(masked.find(note), std::string::npos);
}

TEST(HTML, InTheReportsLanguage) {
  struct Case {
    std::string lang, htmlLang, title;
  } cases[] = {
      {"en", "en", "iPhone Inspection Report · Velkaro"},
      {"de", "de", "iPhone-Prüfbericht · Velkaro"},
      {"zh-Hans", "zh-Hans", "iPhone 验机报告 · Velkaro"},
      {"", "en", "iPhone Inspection Report · Velkaro"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    const Report r = Analyze(testing::basePhone(), testing::analysisTime(), c.lang);
    const std::string page = HTML(r, false);
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"" + c.htmlLang + "\">"));
    EXPECT_NE(page.find("<h1>" + c.title + "</h1>"), std::string::npos);
    EXPECT_NE(page.find(r.Verdict().Text), std::string::npos);
    EXPECT_TRUE(page.ends_with("</html>\n"));
  }
}

}  // namespace
}  // namespace velkaro::inspect
