// New panic logs between two inspections: by file name, and only against a report that had
// the panic logs at all.
#include "history/panic_changes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "history/changes_text.h"
#include "history/facts.h"

namespace velkaro::history {
namespace {

using Files = std::optional<std::vector<std::string>>;

TEST(NewPanicLogs, CountsTheLogsTheOlderReportDidNotHave) {
  struct Case {
    const char* name;
    Files older, newer;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"two new ones", Files{{"/a.ips"}}, Files{{"/c.ips", "/b.ips", "/a.ips"}}, "2"},
      {"the same logs", Files{{"/a.ips", "/b.ips"}}, Files{{"/b.ips", "/a.ips"}}, std::nullopt},
      {"logs that went are no news", Files{{"/a.ips", "/b.ips"}}, Files{{"/b.ips"}}, std::nullopt},
      {"none before", Files{std::vector<std::string>{}}, Files{{"/a.ips"}}, "1"},
      {"a report from before panic logs were read", std::nullopt, Files{{"/a.ips"}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = newPanicLogs(c.older, c.newer);
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) {
      EXPECT_EQ(got->after, *c.want);
    }
  }
}

TEST(NewPanicLogs, FromTheReportJsonToTheLine) {
  const auto doc = nlohmann::json::parse(
      R"({"Panics": [{"Files": ["/x.ips", "/y.ips"]}, {"Files": ["/z.ips"]}]})");
  EXPECT_EQ(panicFilesOf(doc), (Files{{"/x.ips", "/y.ips", "/z.ips"}}));
  EXPECT_EQ(panicFilesOf(nlohmann::json::parse(R"({"Panics": null})")),
            Files{std::vector<std::string>{}});
  EXPECT_EQ(panicFilesOf(nlohmann::json::parse("{}")), std::nullopt);

  const Change c{What::PanicLogs, {}, {}, "2"};
  EXPECT_EQ(changeText(c, "en"), "2 new panic logs since the last inspection");
  EXPECT_EQ(changeText(c, "de"), "2 neue Panic-Logs seit der letzten Prüfung");
  EXPECT_STREQ(whatName(What::PanicLogs), "parts.panic-logs");
}

}  // namespace
}  // namespace velkaro::history
