// The panic logs read in the analytics search's conduit session: the newest ones within the
// budget, unreadable ones recorded without ending the walk, and names by the thousand costing
// no exchange each.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_afc.h"
#include "fake_host.h"
#include "services/analytics.h"

namespace velkaro::services {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

testing::FakeFile file(std::string_view text, std::int64_t mtimeNanos = 0) {
  return {Bytes(text.begin(), text.end()), mtimeNanos, {}};
}

std::string panicLog(std::string_view panic) {
  return fmt::format(
      "{{\"bug_type\":\"210\",\"os_version\":\"iPhone OS 17.3.1 (21D61)\"}}\n"
      "{{\"product\":\"iPhone12,1\",\"panicString\":\"{}\"}}",
      panic);
}

struct Phone {
  Phone() {
    host.serve("com.apple.crashreportmover", [](Stream& s) { (void)s.writeAll(asBytes("ping")); });
    host.serve("com.apple.crashreportcopymobile", [this](Stream& s) { afc.serve(s); });
  }
  ~Phone() { EXPECT_THAT(afc.problems(), IsEmpty()); }
  void add(const std::string& folder, const std::string& name, testing::FakeFile f) {
    afc.folders[folder].push_back(name);
    afc.files[(folder == "/" ? "" : folder) + "/" + name] = std::move(f);
  }
  testing::FakeAFC afc;
  testing::FakeHost host;
};

std::string dated(int day, int minute) {
  return fmt::format("panic-full-2026-12-{:02}-10{:02}00.ips", day, minute);
}

TEST(ReadPanicLogs, NewestWithinTheBudgetAndFailuresRecorded) {
  Phone phone;
  phone.afc.folders["/Analytics"] = {};
  for (int i = 0; i < 25; ++i) phone.add("/", dated(1 + i, 0), file(panicLog("panic(cpu 0): a")));
  phone.add("/Retired", dated(28, 30), file("not a panic log"));
  phone.afc.failingOpen["/" + dated(25, 0)] = 8;

  AnalyticsResult got = ReadAnalyticsBattery(phone.host);
  EXPECT_TRUE(got.PanicsListed);
  EXPECT_EQ(got.Scan.PanicLogs, 26);
  ASSERT_EQ(got.Panics.size(), kMaxPanicLogsRead);
  EXPECT_EQ(got.Panics[0].File, "/Retired/" + dated(28, 30)) << "newest first, wherever it lies";
  ASSERT_TRUE(got.Panics[0].Err);
  EXPECT_THAT(got.Panics[0].Err->text(), HasSubstr("no header line"));
  EXPECT_EQ(got.Panics[1].File, "/" + dated(25, 0));
  ASSERT_TRUE(got.Panics[1].Err) << "a failed read is recorded";
  EXPECT_THAT(got.Panics[1].Err->text(), HasSubstr("afc status 8"));
  ASSERT_TRUE(got.Panics[2].Fields) << "and the walk goes on";
  EXPECT_EQ(got.Panics[2].Fields->Product, "iPhone12,1");
  EXPECT_EQ(got.Panics.back().File, "/" + dated(7, 0));
  EXPECT_TRUE(got.Err) << "no analytics logs is still the battery's answer";
}

TEST(ReadPanicLogs, ThousandsOfNamesCostOnlyTheReads) {
  Phone phone;
  for (int i = 0; i < 3000; ++i)
    phone.add("/", fmt::format("panic-full-{:05}.ips", i), file(panicLog("panic(cpu 0): b"), i));
  // Bigger than the limit: only its first mebibyte is asked for, which still holds the string.
  std::string big = panicLog("panic(cpu 1): SEP Panic: :sks") + std::string(3u << 20, ' ');
  phone.add("/", "panic-full-2026-12-30-101010.ips", file(big));

  AnalyticsResult got = ReadAnalyticsBattery(phone.host);
  ASSERT_EQ(got.Panics.size(), kMaxPanicLogsRead);
  EXPECT_EQ(got.Panics[0].File, "/panic-full-2026-12-30-101010.ips") << "dated names first";
  ASSERT_TRUE(got.Panics[0].Fields);
  EXPECT_THAT(got.Panics[0].Fields->Lines, ElementsAre("panic(cpu 1): SEP Panic: :sks"));
  EXPECT_EQ(got.Panics[1].File, "/panic-full-00000.ips") << "then undated ones in name order";
  EXPECT_EQ(got.Panics[1].Date, std::chrono::system_clock::time_point{})
      << "an undated name is dated by its file's time";
  EXPECT_EQ(phone.afc.opened().size(), kMaxPanicLogsRead);
}

TEST(ReadPanicLogs, NoConduitMeansNotListed) {
  testing::FakeHost host;
  host.serve("com.apple.crashreportmover", [](Stream& s) { (void)s.writeAll(asBytes("ping")); });
  AnalyticsResult got = ReadAnalyticsBattery(host);
  EXPECT_FALSE(got.PanicsListed);
  EXPECT_THAT(got.Panics, IsEmpty());
}

}  // namespace
}  // namespace velkaro::services
