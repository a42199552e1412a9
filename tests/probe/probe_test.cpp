// Probe against a scripted phone: what it asks, what it records from each source, where each
// series stops, and the dump file it writes.
#include "probe/probe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "plistx/plist.h"
#include "scripted_device.h"

namespace velkaro::probe {
namespace {

namespace fs = std::filesystem;
using plistx::Dictionary;
using plistx::Value;
using testing::registryAnswer;
using testing::ScriptedPhone;

const std::vector<std::string> kKeyNames(Keys().begin(), Keys().end());

// Answers MobileGestalt with `gestalt` and each query with a registry holding its entry name.
testing::RelayScript relayWith(Dictionary gestalt) {
  return [gestalt](const Dictionary& req) -> std::optional<Dictionary> {
    if (plistx::String(*plistx::find(req, "Request")) == "MobileGestalt")
      return Dictionary{{"Status", "Success"},
                        {"Diagnostics", Dictionary{{"MobileGestalt", gestalt}}}};
    const Value* name = plistx::find(req, "EntryName");
    const Value* cls = plistx::find(req, "EntryClass");
    if (cls != nullptr && plistx::String(*cls) == "AppleSmartBattery")
      return registryAnswer({{"IORegistryEntryName", "AppleSmartBattery"},
                             {"BatterySerialNumber", "F5D1234"},
                             {"CycleCount", 412}});
    if (name != nullptr) return Dictionary{{"Status", "Failure"}};
    return registryAnswer({{"IORegistryEntryName", "Root"}});
  };
}

class ProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("velkaro-probe-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = dir / "out.plist";
  }
  void TearDown() override { fs::remove_all(dir); }

  Dictionary readDump() {
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto d = plistx::Decode(bytes);
    EXPECT_TRUE(d) << d.error().text();
    return d ? *d : Dictionary{};
  }

  static ProbeOutcome probe(ScriptedPhone& phone, const fs::path& to) {
    return Probe(phone.client(), phone, to, [](Clock::duration) {});
  }

  fs::path dir;
  fs::path path;
};

TEST_F(ProbeTest, AsksBothSourcesAndEveryQueryAndWritesTheDump) {
  ScriptedPhone phone({{"BatterySerialNumber", "F5D1234"}, {"NANDType", Bytes{0x01, 0x02}}},
                      relayWith({{"Status", "Success"}, {"SysCfg", Bytes{'S', 'C', 'f', 'g'}}}));
  ProbeOutcome out = probe(phone, path);
  ASSERT_FALSE(out.Err) << out.Err->text();

  EXPECT_EQ(phone.lockdownKeys(), kKeyNames);
  ASSERT_EQ(out.Report.Keys.size(), 100u);
  const KeyResult& serial = out.Report.Keys[3];
  EXPECT_EQ(serial.Source, "lockdown");
  EXPECT_EQ(serial.Key, "BatterySerialNumber");
  EXPECT_EQ(serial.Status, "ok");
  EXPECT_EQ(serial.Value, Value("F5D1234"));
  EXPECT_EQ(out.Report.Keys[0].Status, "missing");
  EXPECT_EQ(out.Report.Keys[50].Source, "MobileGestalt");
  EXPECT_EQ(out.Report.Keys[50].Key, "SysCfg");
  EXPECT_EQ(out.Report.Keys[50].Status, "ok");
  EXPECT_EQ(out.Report.Keys[51].Status, "missing");

  // One MobileGestalt request with the whole list, then the queries in order, then goodbye.
  auto requests = phone.relayRequests();
  ASSERT_EQ(requests.size(), 1u + 69u + 1u);
  EXPECT_EQ(*plistx::find(requests[0], "MobileGestaltKeys"),
            Value(plistx::Array(kKeyNames.begin(), kKeyNames.end())));
  for (std::size_t i = 0; i < Queries().size(); ++i)
    EXPECT_EQ(requests[1 + i], Queries()[i].Request()) << i;
  EXPECT_EQ(plistx::String(*plistx::find(requests.back(), "Request")), "Goodbye");

  ASSERT_EQ(out.Report.Queries.size(), 69u);
  const Result& battery = out.Report.Queries[61];
  EXPECT_EQ(battery.Query.Class, "AppleSmartBattery");
  EXPECT_EQ(battery.Status, "Success");
  EXPECT_EQ(battery.Props, 3);
  const Result& chosen = out.Report.Queries[4];
  EXPECT_EQ(chosen.Status, "Failure");  // answered, so recorded and the series goes on
  EXPECT_EQ(chosen.Props, 0);

  Dictionary dump = readDump();
  EXPECT_EQ(dump.size(), 2u + 69u);
  EXPECT_EQ(dump["keys/lockdown"],
            Value(Dictionary{{"BatterySerialNumber", "F5D1234"}, {"NANDType", Bytes{0x01, 0x02}}}));
  EXPECT_EQ(dump["keys/MobileGestalt"], Value(Dictionary{{"SysCfg", Bytes{'S', 'C', 'f', 'g'}}}));
  EXPECT_EQ(dump["class=AppleSmartBattery"], Value(battery.Response));
  EXPECT_EQ(dump["plane=IODeviceTree name=chosen"], Value(Dictionary{{"Status", "Failure"}}));
}

TEST_F(ProbeTest, DumpReplacesAnOlderFileWithTheUsersUmask) {
  std::ofstream(path) << "an older, longer file that must not survive in part";
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  mode_t old = ::umask(077);
  ScriptedPhone phone({}, relayWith({{"Status", "Success"}}));
  ProbeOutcome out = probe(phone, path);
  ::umask(old);
  ASSERT_FALSE(out.Err) << out.Err->text();
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  Dictionary dump = readDump();
  EXPECT_FALSE(dump.contains("keys/lockdown"));  // no key answered
  EXPECT_FALSE(dump.contains("keys/MobileGestalt"));
  EXPECT_EQ(dump.size(), 69u);
}

TEST_F(ProbeTest, BrokenLockdownEndsOnlyTheLockdownKeys) {
  ScriptedPhone phone({{"SysCfg", "x"}}, relayWith({{"Status", "Success"}}));
  phone.dropAtKey = "BatterySerialNumber";
  ProbeOutcome out = probe(phone, path);
  ASSERT_FALSE(out.Err) << out.Err->text();
  // SysCfg, SysCfgData, SysCfgDict, then the key that broke the connection.
  ASSERT_EQ(out.Report.Keys.size(), 4u + 50u);
  EXPECT_EQ(out.Report.Keys[0].Status, "ok");
  EXPECT_EQ(out.Report.Keys[3].Key, "BatterySerialNumber");
  EXPECT_TRUE(out.Report.Keys[3].Status.starts_with("error: ")) << out.Report.Keys[3].Status;
  EXPECT_EQ(out.Report.Keys[4].Source, "MobileGestalt");
  EXPECT_EQ(out.Report.Queries.size(), 69u);
}

TEST_F(ProbeTest, DisabledGestaltGivesOneErrorLine) {
  ScriptedPhone phone({}, relayWith({{"Status", "MobileGestaltDeprecated"}}));
  ProbeOutcome out = probe(phone, path);
  ASSERT_FALSE(out.Err) << out.Err->text();
  ASSERT_EQ(out.Report.Keys.size(), 51u);
  const KeyResult& last = out.Report.Keys.back();
  EXPECT_EQ(last.Source, "MobileGestalt");
  EXPECT_EQ(last.Key, "*");
  EXPECT_EQ(last.Status, "error: MobileGestalt queries are disabled on this iOS version");
  EXPECT_EQ(out.Report.Queries.size(), 69u);
}

TEST_F(ProbeTest, FirstFailedQueryEndsTheSeriesAndTheAnswersAreKept) {
  auto answers = relayWith({{"Status", "Success"}});
  ScriptedPhone phone({}, [answers](const Dictionary& req) -> std::optional<Dictionary> {
    const Value* name = plistx::find(req, "EntryName");
    if (name != nullptr && plistx::String(*name) == "Root") return std::nullopt;
    return answers(req);
  });
  ProbeOutcome out = probe(phone, path);
  ASSERT_FALSE(out.Err) << out.Err->text();
  ASSERT_EQ(out.Report.Queries.size(), 4u);
  EXPECT_TRUE(out.Report.Queries[3].Status.starts_with("error: ")) << out.Report.Queries[3].Status;
  // No goodbye on a broken relay: the gestalt request and the four queries only.
  EXPECT_EQ(phone.relayRequests().size(), 5u);
  Dictionary dump = readDump();
  EXPECT_EQ(dump.size(), 3u);
  EXPECT_TRUE(dump.contains("plane=IOService"));
  EXPECT_FALSE(dump.contains("plane=IOService name=Root"));
}

TEST_F(ProbeTest, FailuresThatLeaveNoDumpOrNoFile) {
  ScriptedPhone refused({}, relayWith({}));
  refused.refuseRelay = true;
  ProbeOutcome none = probe(refused, path);
  ASSERT_TRUE(none.Err);
  EXPECT_TRUE(none.Report.Keys.empty());
  EXPECT_TRUE(refused.lockdownKeys().empty());
  EXPECT_FALSE(fs::exists(path));

  ScriptedPhone phone({{"SysCfg", "x"}}, relayWith({{"Status", "Success"}}));
  ProbeOutcome unwritable = probe(phone, dir / "missing-folder" / "out.plist");
  ASSERT_TRUE(unwritable.Err);
  EXPECT_NE(unwritable.Err->text().find("missing-folder"), std::string::npos);
  EXPECT_EQ(unwritable.Report.Keys.size(), 100u);  // the answers come back with the error
  EXPECT_EQ(unwritable.Report.Queries.size(), 69u);
}

}  // namespace
}  // namespace velkaro::probe
