// What every store must do, run by the SQLite test and the PostgreSQL test alike.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "history/compress.h"
#include "history/store.h"

namespace velkaro::history {

inline Inspection sampleInspection(const std::string& udid, int n) {
  Inspection i;
  i.timeMs = 1'700'000'000'000 + n * 1000;
  i.udid = udid;
  i.serial = "SER-" + udid;
  i.imei = "35394710285413" + std::to_string(n % 10);
  i.deviceName = "Phone " + udid;
  i.model = "iPhone 11";
  i.ios = "17.3.1 (21D61)";
  i.verdict = inspect::Status::Warn;
  i.verdictText = "Some items need attention";
  i.lang = "en";
  i.report = R"({"Lang": "en", "UDID": ")" + udid + R"(", "n": )" + std::to_string(n) + "}";
  return i;
}

inline void storeBehaves(Store& store) {
  ASSERT_TRUE(store.clear({}));
  Inspection a = sampleInspection("A", 1), b = sampleInspection("B", 2),
             a2 = sampleInspection("A", 3);
  // The same UDID came back with another serial number: found under either.
  a2.serial = "OTHER";
  for (Inspection* i : {&a, &b, &a2}) {
    auto id = store.add(*i);
    ASSERT_TRUE(id) << id.error().text();
    i->id = *id;
  }
  auto all = store.list({}, 0, false);
  ASSERT_TRUE(all) << all.error().text();
  ASSERT_EQ(all->size(), 3u);
  EXPECT_EQ((*all)[0].id, a2.id);  // newest first
  EXPECT_EQ((*all)[2].id, a.id);
  EXPECT_TRUE((*all)[0].report.empty());  // lists leave the reports out unless asked

  auto byUdid = store.list({.udid = "A"}, 0, true);
  ASSERT_TRUE(byUdid);
  ASSERT_EQ(byUdid->size(), 2u);
  EXPECT_EQ((*byUdid)[0].report, a2.report);
  EXPECT_EQ((*byUdid)[1].serial, "SER-A");
  EXPECT_EQ((*byUdid)[1].verdict, inspect::Status::Warn);
  EXPECT_EQ((*byUdid)[1].imei, a.imei);

  auto either = store.list({.udid = "B", .serial = "SER-A"}, 0, false);
  ASSERT_TRUE(either);
  EXPECT_EQ(either->size(), 2u);
  auto newestOne = store.list({.udid = "A"}, 1, false);
  ASSERT_TRUE(newestOne);
  ASSERT_EQ(newestOne->size(), 1u);
  EXPECT_EQ(newestOne->front().id, a2.id);

  auto got = store.get(b.id);
  ASSERT_TRUE(got && *got);
  EXPECT_EQ((*got)->report, b.report);
  EXPECT_EQ((*got)->timeMs, b.timeMs);
  auto missing = store.get(b.id + 1000);
  ASSERT_TRUE(missing);
  EXPECT_FALSE(*missing);

  auto cleared = store.clear({.serial = "SER-A"});
  ASSERT_TRUE(cleared);
  EXPECT_EQ(*cleared, 1);
  cleared = store.clear({});
  ASSERT_TRUE(cleared);
  EXPECT_EQ(*cleared, 2);
  EXPECT_TRUE(store.list({}, 0, false)->empty());
}

// A NUL or a byte that is no UTF-8 (from a phone's name, say) is kept as U+FFFD by every store,
// so one search finds the same inspections in either; and a report is stored only when it can be
// read back.
inline void storeKeepsTheSameBytes(Store& store) {
  ASSERT_TRUE(store.clear({}));
  Inspection odd = sampleInspection("N", 1);
  odd.serial = std::string("SER\0X", 5);
  odd.deviceName = "Anna\xFF\xC3 iPhone";
  auto id = store.add(odd);
  ASSERT_TRUE(id) << id.error().text();
  auto rows = store.list({.serial = odd.serial}, 0, false);
  ASSERT_TRUE(rows) << rows.error().text();
  ASSERT_EQ(rows->size(), 1u) << "found by the serial it was stored with";
  EXPECT_EQ(rows->front().serial, "SER\xEF\xBF\xBDX");
  EXPECT_EQ(rows->front().deviceName, "Anna\xEF\xBF\xBD\xEF\xBF\xBD iPhone");
  EXPECT_EQ(store.list({.serial = "SER"}, 0, false)->size(), 0u) << "never cut at the NUL";

  Inspection huge = sampleInspection("H", 2);
  huge.report.assign(kMaxReportSize + 1, ' ');
  auto refused = store.add(huge);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().text().find("more than the 64 MiB"), std::string::npos)
      << refused.error().text();
  EXPECT_EQ(store.list({.udid = "H"}, 0, false)->size(), 0u);
  ASSERT_TRUE(store.clear({}));
}

}  // namespace velkaro::history
