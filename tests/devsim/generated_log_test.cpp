// Analytics logs made on the fly: exactly the announced size, the same bytes however they are
// read, JSON lines throughout, and battery records that the program's parser finds.
#include "devsim/generated_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/analytics_log.h"

namespace velkaro::devsim {
namespace {

Bytes readInChunks(const GeneratedLog& log, std::size_t chunk) {
  Bytes out;
  for (;;) {
    Bytes piece = log.read(out.size(), chunk);
    if (piece.empty()) return out;
    out.insert(out.end(), piece.begin(), piece.end());
  }
}

TEST(GeneratedLog, SizeContentAndBatteryRecords) {
  const std::map<std::string, std::int64_t> battery{{"CycleCount", 412},
                                                    {"MaximumCapacityPercent", 87}};
  struct Case {
    std::uint64_t size;
    bool withBattery;
  };
  const Case cases[] = {{612'000, true}, {238'001, false}, {5'000, true}, {100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    GeneratedLog log("Analytics-2024-06-20-031522.ips.ca.synced", "2024-06-20 03:15:22.00 +0000",
                     "iPhone OS 17.5.1 (21F90)", c.size,
                     c.withBattery ? battery : decltype(battery){});
    const Bytes whole = log.read(0, c.size + 10);
    ASSERT_EQ(whole.size(), c.size);
    // Reads of odd sizes meet the block and padding boundaries anywhere.
    EXPECT_EQ(readInChunks(log, 4093), whole);
    EXPECT_EQ(readInChunks(log, 1 << 20), whole);
    const std::string_view text = asChars(whole);
    EXPECT_TRUE(text.starts_with("{\"bug_type\":\"211\""));
    if (c.size < 1000) continue;  // smaller than its header and records: cut short
    EXPECT_TRUE(text.ends_with("}\n"));
    auto values = services::ParseAnalyticsBattery(whole);
    if (c.withBattery) {
      EXPECT_EQ(values, battery);
    } else {
      EXPECT_THAT(values, ::testing::IsEmpty());
    }
  }
}

}  // namespace
}  // namespace velkaro::devsim
