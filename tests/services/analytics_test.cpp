// ReadAnalyticsBattery against a scripted phone: the mover, the three folders, the newest logs
// first, the limits on reads and listings, and what is given when nothing is found.
#include "services/analytics.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_afc.h"
#include "fake_host.h"
#include "lockdown/errors.h"
#include "services/analytics_log.h"
#include "services/errors.h"

namespace velkaro::services {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr std::int64_t kNanos = 1'000'000'000;

// The fake file holds its modification time in nanoseconds, so seconds are scaled up:
// 1'793'600'000 becomes 1'793'600'000'000'000'000, which still fits in 64 bits. The default of 0
// is the epoch.
testing::FakeFile logWith(std::string_view text, std::int64_t mtimeSeconds = 0) {
  return {Bytes(text.begin(), text.end()), mtimeSeconds * kNanos, {}};
}

// A phone whose mover pings and whose copy service serves `afc`.
class Phone {
 public:
  // Both handlers capture this and look at the members only when a connection is served, so a test
  // can clear moverPings or add files after construction, as long as it does so before calling
  // ReadAnalyticsBattery.
  Phone() {
    host.serve("com.apple.crashreportmover", [this](Stream& s) {
      if (moverPings) (void)s.writeAll(asBytes("ping"));
    });
    host.serve("com.apple.crashreportcopymobile", [this](Stream& s) { afc.serve(s); });
  }
  // Any problem the fake noted fails the test that owns this phone, so the tests need not check
  // for it themselves.
  ~Phone() { EXPECT_THAT(afc.problems(), IsEmpty()); }

  // Adds a file to a folder (created when new).
  void add(const std::string& folder, const std::string& name, testing::FakeFile file) {
    folders()[folder].push_back(name);
    // The root is already "/", so it is dropped before joining: "/" and "a.ips" give "/a.ips", not
    // "//a.ips", while "/Retired" gives "/Retired/a.ips".
    afc.files[(folder == "/" ? "" : folder) + "/" + name] = std::move(file);
  }
  std::map<std::string, std::vector<std::string>>& folders() { return afc.folders; }

  bool moverPings = true;
  testing::FakeAFC afc;
  testing::FakeHost host;  // after afc: its connections end before afc goes
};

TEST(ReadAnalyticsBattery, NewestLogWithValuesWhereverItLies) {
  Phone phone;
  // This assignment replaces the whole listing of "/", so it has to come before the add calls that
  // append to it.
  phone.folders()["/"] = {"Analytics"};  // a folder whose name passes the test
  phone.add("/", "Analytics-2026-10-01-000000.ips.ca.synced", logWith("last_value_CycleCount=300"));
  phone.add("/", "Analytics-Journal.plist", logWith("last_value_CycleCount=1"));
  phone.add("/", "JetsamEvent-2026-11-03-000000.ips", logWith("last_value_CycleCount=2"));
  phone.folders()["/Analytics"] = {};
  phone.add("/Retired", "Analytics-2026-11-02-031522.ips.ca.synced",
            logWith(R"({"last_value_CycleCount":412,"last_value_MaximumCapacityPercent":87})"));
  phone.add("/Retired", "log-aggregated-2026-11-03-000000.ips",
            logWith("last_value_BatteryTemperature = 29"));

  AnalyticsResult got = ReadAnalyticsBattery(phone.host);
  // The streamed text is evaluated only when the assertion fails, so Err is not dereferenced while
  // it is empty.
  ASSERT_FALSE(got.Err) << got.Err->text();
  ASSERT_TRUE(got.Battery);
  EXPECT_EQ(got.Battery->File, "/Retired/Analytics-2026-11-02-031522.ips.ca.synced");
  EXPECT_EQ(got.Battery->Date, *logDate("Analytics-2026-11-02-031522.ips.ca.synced"));
  EXPECT_EQ(got.Battery->Values, (std::map<std::string, std::int64_t>{
                                     {"CycleCount", 412}, {"MaximumCapacityPercent", 87}}));
  // The log of 3 November is read first and has only a temperature; the one of 2 November then
  // ends the walk, so the October log with its 300 is not opened.
  EXPECT_THAT(got.Scan.Read, ElementsAre("/Retired/log-aggregated-2026-11-03-000000.ips",
                                         "/Retired/Analytics-2026-11-02-031522.ips.ca.synced"))
      << "a newer log without the capacity or cycle count is passed over";
  EXPECT_EQ(got.Scan.MoveErr, "");
  // The listing records names before the filter, so the journal and the Jetsam report appear here
  // although they are no candidates.
  EXPECT_THAT(got.Scan.Listing["/"],
              ElementsAre("Analytics", "Analytics-2026-10-01-000000.ips.ca.synced",
                          "Analytics-Journal.plist", "JetsamEvent-2026-11-03-000000.ips"));
  // An empty folder that could be listed is recorded with 0, unlike one that could not be listed,
  // which has no entry.
  EXPECT_EQ(got.Scan.Total,
            (std::map<std::string, std::int64_t>{{"/", 4}, {"/Analytics", 0}, {"/Retired", 2}}));
  // Compares the search record with what the fake phone saw, so a read left out of the record, or
  // recorded without an open, would show up.
  EXPECT_THAT(phone.afc.opened(), ElementsAreArray(got.Scan.Read));
}

TEST(ReadAnalyticsBattery, UndatedLogTakesItsModificationTime) {
  Phone phone;
  const std::int64_t november2026 = 1'793'600'000;  // after the dated log below
  phone.add("/", "Analytics-2026-10-01-000000.ips", logWith("last_value_CycleCount=300"));
  // The modification time falls on 2 November 2026, a month after the date in the other name, so
  // this log is tried first and its 301 wins over 300.
  phone.add("/", "log-aggregated.ips", logWith("last_value_CycleCount=301", november2026));
  AnalyticsResult got = ReadAnalyticsBattery(phone.host);
  ASSERT_TRUE(got.Battery) << got.Err->text();
  EXPECT_EQ(got.Battery->File, "/log-aggregated.ips");
  EXPECT_EQ(got.Battery->Date, std::chrono::system_clock::from_time_t(november2026));
}

TEST(ReadAnalyticsBattery, ReadsAtMostFifteenLogs) {
  Phone phone;
  // Brightness alone does not satisfy the search, so the walk goes on until the limit stops it.
  // Days 16 down to 02 make fifteen reads, and the log of day 01 is left over.
  for (int i = 1; i <= 16; ++i)
    phone.add("/", fmt::format("Analytics-2026-01-{:02}-000000.ips", i),
              logWith("last_value_Brightness=1"));
  AnalyticsResult got = ReadAnalyticsBattery(phone.host);
  EXPECT_FALSE(got.Battery);
  ASSERT_TRUE(got.Err);
  EXPECT_TRUE(is(*got.Err, ErrNoBatteryRecords));
  // Fatal on a wrong size, because front() and back() below need a list that is not empty.
  ASSERT_EQ(got.Scan.Read.size(), 15u);
  EXPECT_EQ(got.Scan.Read.front(), "/Analytics-2026-01-16-000000.ips");
  EXPECT_EQ(got.Scan.Read.back(), "/Analytics-2026-01-02-000000.ips");
}

TEST(ReadAnalyticsBattery, OversizeLogsAreSkippedAndFailedReadsCounted) {
  Phone phone;
  testing::FakeFile huge = logWith("last_value_CycleCount=1");
  // One byte over 32 MiB, but only as a reported size: the content is short and holds a cycle
  // count of 1, which would be returned if the size were not checked before reading.
  huge.reportedSize = (32u << 20) + 1;
  phone.add("/", "Analytics-2026-03-03-000000.ips", huge);
  phone.add("/", "Analytics-2026-03-02-000000.ips", logWith("last_value_CycleCount=2"));
  phone.add("/", "Analytics-2026-03-01-000000.ips", logWith("last_value_CycleCount=3"));
  // The open fails, yet the path still appears in Scan.Read and the walk moves on to the next
  // older log.
  phone.afc.failingOpen["/Analytics-2026-03-02-000000.ips"] = 13;
  // Information fails for this one, so it is no candidate at all.
  phone.add("/", "Analytics-2026-03-04-000000.ips", logWith("last_value_CycleCount=4"));
  phone.afc.failing["/Analytics-2026-03-04-000000.ips"] = 8;

  AnalyticsResult got = ReadAnalyticsBattery(phone.host);
  ASSERT_TRUE(got.Battery) << got.Err->text();
  // The four logs carry different counts, so 3 proves that the log of 1 March was the one used.
  EXPECT_EQ(got.Battery->Values.at("CycleCount"), 3);
  EXPECT_THAT(got.Scan.Read,
              ElementsAre("/Analytics-2026-03-02-000000.ips", "/Analytics-2026-03-01-000000.ips"));
}

TEST(ReadAnalyticsBattery, ListingKeepsTheFirstTwoHundredSortedNames) {
  Phone phone;
  // Names go in from 250 down to 001, so the order they are listed in cannot pass for sorted
  // order. Cutting before sorting would keep 250 to 051 instead of 001 to 200.
  for (int i = 250; i >= 1; --i)
    phone.folders()["/Retired"].push_back(fmt::format("Crash-{:03}.ips", i));
  AnalyticsResult got = ReadAnalyticsBattery(phone.host);
  ASSERT_TRUE(got.Err);
  // No name here passes the filter, which is a different outcome from logs that were read and held
  // no battery record.
  EXPECT_TRUE(is(*got.Err, ErrNoAnalytics));
  // The total is the count before the cut, 250, although only 200 names are kept.
  EXPECT_EQ(got.Scan.Total, (std::map<std::string, std::int64_t>{{"/Retired", 250}}))
      << "folders that cannot be listed have no record";
  const auto& kept = got.Scan.Listing["/Retired"];
  ASSERT_EQ(kept.size(), 200u);
  EXPECT_EQ(kept.front(), "Crash-001.ips");
  EXPECT_EQ(kept.back(), "Crash-200.ips");
  EXPECT_THAT(got.Scan.Read, IsEmpty());
}

TEST(ReadAnalyticsBattery, MoverFailureIsRecordedAndJoinedWithACopyFailure) {
  {
    Phone phone;
    phone.moverPings = false;
    phone.add("/", "Analytics-2026-03-01-000000.ips", logWith("last_value_CycleCount=3"));
    AnalyticsResult got = ReadAnalyticsBattery(phone.host);
    ASSERT_TRUE(got.Battery) << "the logs may already lie in the folders";
    EXPECT_EQ(got.Scan.MoveErr, "crashreportmover: EOF");
  }
  {
    // This host offers no copy service, so both steps fail. The two texts are joined with "; ",
    // mover first, and the result must still match the error kind of the refusal.
    testing::FakeHost host;
    host.serve("com.apple.crashreportmover", [](Stream& s) { (void)s.writeAll(asBytes("pong")); });
    AnalyticsResult got = ReadAnalyticsBattery(host);
    EXPECT_EQ(got.Scan.MoveErr, "crashreportmover: unexpected reply \"pong\"");
    ASSERT_TRUE(got.Err);
    EXPECT_EQ(got.Err->text(),
              "crashreportmover: unexpected reply \"pong\"; lockdown: service not allowed: "
              "com.apple.crashreportcopymobile (InvalidService)");
    EXPECT_TRUE(is(*got.Err, lockdown::ErrServiceNotAllowed));
  }
  {
    // With a good mover the copy error stands alone, without a leading separator.
    testing::FakeHost host;
    host.serve("com.apple.crashreportmover", [](Stream& s) { (void)s.writeAll(asBytes("ping")); });
    AnalyticsResult got = ReadAnalyticsBattery(host);
    ASSERT_TRUE(got.Err);
    EXPECT_EQ(got.Err->text(),
              "lockdown: service not allowed: com.apple.crashreportcopymobile (InvalidService)");
  }
}

// Once the conduit broke, no later log can be asked for: the walk stops, and the search record
// lists only the log whose reading broke it.
TEST(ReadAnalyticsBattery, BrokenConduitEndsTheWalk) {
  Phone phone;
  phone.add("/", "Analytics-2026-03-03-000000.ips", logWith("last_value_ScreenBrightness=1"));
  phone.add("/", "Analytics-2026-03-02-000000.ips", logWith("last_value_ScreenBrightness=2"));
  // This log would satisfy the search, so the missing Battery below shows that the walk really
  // stopped at the broken one.
  phone.add("/", "Analytics-2026-03-01-000000.ips", logWith("last_value_CycleCount=3"));
  phone.afc.droppingOpen.insert("/Analytics-2026-03-02-000000.ips");

  AnalyticsResult got = ReadAnalyticsBattery(phone.host);
  EXPECT_FALSE(got.Battery);
  ASSERT_TRUE(got.Err);
  // "No records" would claim that the remaining log had been looked at too.
  EXPECT_FALSE(is(*got.Err, ErrNoBatteryRecords)) << got.Err->text();
  EXPECT_THAT(got.Scan.Read,
              ElementsAre("/Analytics-2026-03-03-000000.ips", "/Analytics-2026-03-02-000000.ips"));
}

// A conduit that stops answering properly says nothing about what the phone holds: its error is
// given instead of "no logs" or "no records".
TEST(ReadAnalyticsBattery, BrokenConduitGivesItsOwnError) {
  testing::FakeHost host;
  host.serve("com.apple.crashreportmover", [](Stream& s) { (void)s.writeAll(asBytes("ping")); });
  host.serve("com.apple.crashreportcopymobile", [](Stream& s) {
    // Waits for a request header before replying, so the failure comes from the answer and not
    // from the write. The first request lists "/", which is why the error names that folder.
    Bytes header(40);
    if (s.readFull(header)) (void)s.writeAll(asBytes("garbage that is no packet header at all.."));
  });
  AnalyticsResult got = ReadAnalyticsBattery(host);
  ASSERT_TRUE(got.Err);
  EXPECT_EQ(got.Err->text(), "afc readdir /: afc: bad magic");
  EXPECT_FALSE(is(*got.Err, ErrNoAnalytics));
}

}  // namespace
}  // namespace velkaro::services
