// The report command end to end against the simulator's sample phones: what a buyer reads in the
// text report and finds in the JSON, in English and one other language, and the exit statuses.
#include "cli/report_mode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "cli/run.h"
#include "devsim/fault.h"
#include "devsim/harness.h"
#include "locales/messages.h"
#include "slurp.h"
#include "support/simulator_test.h"

namespace velkaro::cli {
namespace {

using locales::Messages;
using nlohmann::ordered_json;

struct Printed {
  Result<void> result;
  std::string out;
  std::string err;
};

// The locked phone asks for pairing several times; the waits between attempts are skipped.
Printed report(const usbmux::Settings& mux, std::string_view lang, std::string_view udid,
               bool json) {
  Io io{std::tmpfile(), std::tmpfile(), processEnv(), mux};
  auto result = cli(lang, udid, {json ? ReportForm::JSON : ReportForm::Text}, io,
                    [](std::stop_token, std::chrono::milliseconds) { return true; });
  std::string out = slurp(io.out);
  return {std::move(result), std::move(out), slurp(io.err)};
}

// One sample phone and what its report must say. Texts are catalogue messages, so the same rows
// serve the English text report and the JSON report in another language.
struct Phone {
  const char* name;
  const char* udid;
  std::string (*verdict)(const Messages&);
  // A check the phone is known for: its title and value, and its status word in the JSON.
  std::string (*title)(const Messages&);
  std::string (*value)(const Messages&);
  const char* status;
  bool isIssue;             // the check is among the main issues
  const char* batteryLine;  // a line of the battery details (English)
};

const Phone kPhones[] = {
    {"anna: recent, Activation Lock on", "00008110-001A2B3C4D5E801E",
     [](const Messages& m) { return m.VerdictWarn(); },
     [](const Messages& m) { return m.CheckFindMy(); },
     [](const Messages& m) { return m.FindMyOn(); }, "warn", true, "  Design capacity: 3227 mAh\n"},
    {"ben: jailbroken", "3d2f0c6a9b8e7d1c5f4a3b2e1d0c9b8a7f6e5d4c",
     [](const Messages& m) { return m.VerdictFail(); },
     [](const Messages& m) { return m.CheckJailbreak(); },
     [](const Messages& m) { return m.JailbreakFound(); }, "fail", true,
     "  Design capacity: 1821 mAh\n"},
    {"clara: locked and untrusted, MobileGestalt off", "00008120-000A1C2E3B4D5F6E",
     [](const Messages& m) { return m.VerdictWarn(); },
     [](const Messages& m) { return m.CheckJailbreak(); },
     [](const Messages& m) { return m.ValueNotFound(); }, "pass", false,
     "  Design capacity: 3200 mAh\n"},
    {"dana: recent phone in good order", "00008130-0019384C0E12803A",
     [](const Messages& m) { return m.VerdictPass(); },
     [](const Messages& m) { return m.CheckFindMy(); },
     [](const Messages& m) { return m.ValueOff(); }, "pass", false,
     "  Full charge capacity: 3268 mAh\n"},
    {"emil: new battery, foreign rear camera", "00008030-001C2D3E4F506A1B",
     [](const Messages& m) { return m.VerdictWarn(); },
     [](const Messages& m) { return m.CheckBatteryOrigin(); },
     [](const Messages& m) { return m.BatteryReplaced(); }, "warn", true,
     "  Battery serial number: F5D6071M2HZQ1W7AD\n"},
    {"farah: activation-locked and managed", "00008101-000E44A61C92002E",
     [](const Messages& m) { return m.VerdictFail(); },
     [](const Messages& m) { return m.CheckFindMy(); },
     [](const Messages& m) { return m.FindMyOn(); }, "warn", true, "  Charge level: 44%\n"},
    {"gus: no analytics logs", "00008030-0008452E3C1A802E",
     [](const Messages& m) { return m.VerdictPass(); },
     [](const Messages& m) { return m.CheckBatteryOrigin(); },
     [](const Messages& m) { return m.BatteryNoSigns(); }, "pass", false,
     "  Design capacity: 1821 mAh\n"},
};

// One simulator for the whole suite, so each phone pairs once rather than once per test.
class ReportModeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto started = devsim::Harness::start();
    ASSERT_TRUE(started) << started.error().text();
    harness = std::move(*started).release();
    mux = devsim::clientOf(*harness);
  }
  static void TearDownTestSuite() {
    EXPECT_EQ(harness->sim().takeProtocolErrors(), std::vector<std::string>{});
    delete harness;
    harness = nullptr;
  }
  static Printed report(std::string_view lang, std::string_view udid, bool json) {
    return ::velkaro::cli::report(mux, lang, udid, json);
  }
  static devsim::Harness* harness;
  static usbmux::Settings mux;
};

devsim::Harness* ReportModeTest::harness = nullptr;
usbmux::Settings ReportModeTest::mux;

TEST_F(ReportModeTest, TextReportOfEachSamplePhoneInEnglish) {
  const Messages m("en");
  for (const Phone& p : kPhones) {
    SCOPED_TRACE(p.name);
    Printed r = report("en", p.udid, false);
    ASSERT_TRUE(r.result) << r.result.error().text();
    EXPECT_TRUE(r.out.starts_with("iPhone Inspection Report · Velkaro\nInspected: ")) << r.out;
    EXPECT_NE(r.out.find("\nVerdict: " + p.verdict(m) + " (Pass "), std::string::npos) << r.out;
    const std::string issue = p.title(m) + " " + p.value(m);
    const auto issues = r.out.find("\nMain issues: ");
    EXPECT_EQ(
        issues != std::string::npos && r.out.find(issue, issues) < r.out.find('\n', issues + 1),
        p.isIssue)
        << r.out;
    EXPECT_NE(r.out.find("] " + p.title(m) + ": " + p.value(m) + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n[Battery details]\n"), std::string::npos);
    EXPECT_NE(r.out.find(p.batteryLine), std::string::npos) << r.out;
    EXPECT_TRUE(r.out.ends_with("\n"));
    EXPECT_FALSE(r.out.ends_with("\n\n"));  // printed as it is, nothing added
    // Progress on standard error, one line per stage, after any pairing lines.
    EXPECT_NE(r.err.find("· Reading the device information\n"), std::string::npos) << r.err;
    EXPECT_TRUE(r.err.ends_with("· Checking profiles and device management\n")) << r.err;
  }
}

TEST_F(ReportModeTest, JsonReportOfEachSamplePhoneInAnotherLanguage) {
  const char* langs[] = {"de", "zh-Hans"};
  int n = 0;
  for (const Phone& p : kPhones) {
    SCOPED_TRACE(p.name);
    const char* lang = langs[n++ % 2];
    const Messages m(lang);
    Printed r = report(lang, p.udid, true);
    ASSERT_TRUE(r.result) << r.result.error().text();
    ASSERT_TRUE(r.out.ends_with("}\n"));
    EXPECT_FALSE(r.out.ends_with("\n\n"));
    const auto j = ordered_json::parse(r.out);
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Lang", "Time", "UDID", "Summary", "Sections",
                                              "Battery", "Apps", "AppCount", "Profiles", "Panics",
                                              "PanicUnread", "Manual", "Errors", "Raw", "Checks",
                                              "Verdict", "Signature"}));
    EXPECT_EQ(j["Signature"]["Algorithm"], "Ed25519");
    EXPECT_EQ(j["Lang"], lang);
    EXPECT_EQ(j["UDID"], p.udid);
    EXPECT_EQ(j["Verdict"], p.verdict(m));
    bool found = false;
    for (const auto& c : j["Checks"])
      if (c["Title"] == p.title(m) && c["Value"] == p.value(m)) {
        found = true;
        EXPECT_EQ(c["Status"], p.status);
      }
    EXPECT_TRUE(found) << p.title(m);
    ASSERT_TRUE(j["Battery"].is_object());
    EXPECT_TRUE(j["Battery"]["Present"].get<bool>());
    EXPECT_GT(j["Raw"].size(), 10u);
  }
}

// The sample phones' panic logs in every form: Emil's iPhone 11 restarts every three minutes since
// a charging-port repair, Gus's two old panics are unrelated, Dana's phone has none.
TEST_F(ReportModeTest, PanicLogsNameThePartInEveryForm) {
  const Messages m("en");
  const std::string part = m.PanicPartNameChargingPortFlex();
  const auto emil = ordered_json::parse(report("en", kPhones[4].udid, true).out);
  ASSERT_TRUE(emil["Panics"].is_array());
  EXPECT_EQ(emil["Panics"][0]["Signature"], "missing-sensor-mic-port-flex");
  EXPECT_EQ(emil["Panics"][0]["Part"], part);
  EXPECT_EQ(emil["Panics"][0]["Count"], 14);
  const auto panicCheck = [&](const ordered_json& doc) {
    for (const auto& c : doc["Checks"])
      if (c["Title"] == m.CheckPanicLogs()) return c;
    return ordered_json();
  };
  EXPECT_EQ(panicCheck(emil)["Status"], "warn");
  EXPECT_EQ(panicCheck(emil)["Value"], m.PanicRepeats(part));
  EXPECT_THAT(panicCheck(emil)["Detail"].get<std::string>(),
              ::testing::HasSubstr("Points to the charging-port flex (mic2 missing), 14 times"));

  const Printed text = report("en", kPhones[4].udid, false);
  const auto issues = text.out.find("\nMain issues: ");
  ASSERT_NE(issues, std::string::npos);
  EXPECT_NE(
      text.out.substr(issues, text.out.find('\n', issues + 1) - issues).find(m.CheckPanicLogs()),
      std::string::npos)
      << text.out;

  Io io{std::tmpfile(), std::tmpfile(), processEnv(), mux};
  ASSERT_TRUE(cli("en", kPhones[4].udid, {ReportForm::HTML}, io,
                  [](std::stop_token, std::chrono::milliseconds) { return true; }));
  const std::string html = slurp(io.out);
  EXPECT_NE(html.find("<h2>Panic logs</h2>"), std::string::npos);
  EXPECT_NE(html.find("Charging-port flex (mic2 missing): 14 panics"), std::string::npos);

  const auto gus = ordered_json::parse(report("en", kPhones[6].udid, true).out);
  EXPECT_EQ(panicCheck(gus)["Status"], "info");
  EXPECT_EQ(gus["Panics"].size(), 2u);
  EXPECT_EQ(gus["Verdict"], m.VerdictPass()) << "old unrelated panics are no issue";
  const auto dana = ordered_json::parse(report("en", kPhones[3].udid, true).out);
  EXPECT_EQ(panicCheck(dana)["Status"], "pass");
  EXPECT_EQ(panicCheck(dana)["Value"], m.PanicNone());
  EXPECT_TRUE(dana["Panics"].is_null());
}

TEST_F(ReportModeTest, FindingsOnlyTheJsonCarries) {
  const auto ben = ordered_json::parse(report("en", kPhones[1].udid, true).out);
  ASSERT_TRUE(ben["Apps"].is_array());
  std::vector<std::string> flagged;
  for (const auto& a : ben["Apps"]) flagged.push_back(a["Name"]);
  EXPECT_NE(std::find(flagged.begin(), flagged.end(), "Sileo"), flagged.end());

  const auto farah = ordered_json::parse(report("en", kPhones[5].udid, true).out);
  ASSERT_TRUE(farah["Profiles"].is_array());
  EXPECT_EQ(farah["Profiles"][0]["Organization"], "Northwind Logistics GmbH");
  EXPECT_TRUE(farah["Profiles"][0]["MDM"].get<bool>());

  const auto gus = ordered_json::parse(report("en", kPhones[6].udid, true).out);
  EXPECT_NE(gus["Battery"]["LogNote"].get<std::string>().find("no analytics logs"),
            std::string::npos)
      << gus["Battery"]["LogNote"];
}

TEST_F(ReportModeTest, NoMatchingDeviceFailsWithTheCataloguesSentence) {
  Printed r = report("en", "00008130-0019384c0e12803a", false);  // case differs
  ASSERT_FALSE(r.result);
  EXPECT_EQ(r.result.error().text(), Messages("en").ErrorNoDevice());
  EXPECT_EQ(r.out, "");
}

TEST_F(ReportModeTest, JsonAloneThroughTheEntryPointExitsZero) {
  Io io{std::tmpfile(), std::tmpfile(),
        [](std::string_view k) -> std::optional<std::string> {
          if (k == "VELKARO_HISTORY") return "off";
          return std::nullopt;
        },
        mux};
  const int status = run({"-json", "-udid", kPhones[3].udid, "-lang", "zh-Hans"}, io);
  const std::string out = slurp(io.out);
  const std::string err = slurp(io.err);
  EXPECT_EQ(status, 0) << err;
  const auto j = ordered_json::parse(out);
  EXPECT_EQ(j["Lang"], "zh-Hans");
  EXPECT_EQ(j["Verdict"], Messages("zh-Hans").VerdictPass());

  Io bad{std::tmpfile(), std::tmpfile(), [](std::string_view) { return std::nullopt; }, mux};
  EXPECT_EQ(run({"-report", "-udid", "no-such-phone"}, bad), 1);
  EXPECT_EQ(slurp(bad.out), "");
  EXPECT_EQ(slurp(bad.err), "Error: No device found; connect an iPhone with a cable\n");
}

// Pulled out in the middle of its inspection: nothing on standard output, nothing kept in the
// history, the sentence that says so and status 1. The cable is pulled from another thread once
// two thirds of a whole run's exchanges are done, and the next reply is the connection's end.
TEST_F(ReportModeTest, APhoneUnpluggedMidRunPrintsAndKeepsNothing) {
  const Phone& dana = kPhones[3];
  std::int64_t deviceID = 0;
  std::string name;
  for (const auto& p : harness->sim().phones())
    if (p.udid == dana.udid) {
      deviceID = p.links.front().deviceId;
      name = p.name;
    }
  const std::string history = ::testing::TempDir() + "velkaro-cut-short.sqlite3";
  std::remove(history.c_str());
  auto env = [history](std::string_view k) -> std::optional<std::string> {
    if (k == "VELKARO_HISTORY") return history;
    return std::nullopt;
  };
  harness->sim().resetExchanges();
  {
    Io whole{std::tmpfile(), std::tmpfile(), env, mux};
    ASSERT_EQ(run({"-json", "-no-history", "-udid", dana.udid}, whole), 0) << slurp(whole.err);
  }
  const std::uint64_t pullAt = harness->sim().exchangeCount() * 2 / 3;
  harness->sim().resetExchanges();
  harness->sim().setLatency(std::chrono::milliseconds(2));
  std::jthread puller([&](std::stop_token stop) {
    while (!stop.stop_requested() && harness->sim().exchangeCount() < pullAt)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    (void)harness->sim().detach(deviceID);
    harness->sim().planExchangeFault(harness->sim().exchangeCount() + 1, devsim::Fault::Drop);
  });
  Io io{std::tmpfile(), std::tmpfile(), env, mux};
  const int status = run({"-report", "-udid", dana.udid, "-lang", "de"}, io);
  puller.request_stop();
  puller.join();
  harness->sim().setLatency({});
  harness->sim().clearExchangeFaults();
  ASSERT_TRUE(harness->sim().attach(deviceID));

  EXPECT_EQ(status, 1);
  EXPECT_EQ(slurp(io.out), "");
  const std::string err = slurp(io.err);
  const Messages m("de");
  EXPECT_TRUE(err.ends_with(m.CliError(m.InspectionUnplugged(name)) + "\n")) << err;
  Io list{std::tmpfile(), std::tmpfile(), env, mux};
  EXPECT_EQ(run({"-history"}, list), 0) << slurp(list.err);
  EXPECT_EQ(slurp(list.out), "") << "nothing of the cut-short run was kept";
}

// English texts are said to be English: with no system language, C, or one without texts, and
// with a -lang the catalogue does not speak, the JSON's language is "en", not empty.
TEST_F(ReportModeTest, JsonOfAnUnspokenLanguageSaysEnglish) {
  struct Case {
    const char* name;
    std::vector<std::string> lang;  // the -lang flag and its value, if any
    std::map<std::string, std::string> env;
  };
  const Case cases[] = {
      {"nothing set", {}, {}},
      {"C", {}, {{"LC_ALL", "C"}, {"LANG", "C"}}},
      {"French system", {}, {{"LANG", "fr_FR.UTF-8"}}},
      {"-lang fr", {"-lang", "fr"}, {{"LANG", "de_DE.UTF-8"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Io io{std::tmpfile(), std::tmpfile(),
          [env = c.env](std::string_view k) -> std::optional<std::string> {
            if (k == "VELKARO_HISTORY") return "off";
            auto it = env.find(std::string(k));
            if (it == env.end()) return std::nullopt;
            return it->second;
          },
          mux};
    std::vector<std::string> args{"-json", "-udid", kPhones[3].udid};
    args.insert(args.end(), c.lang.begin(), c.lang.end());
    const int status = run(args, io);
    const std::string out = slurp(io.out);
    ASSERT_EQ(status, 0) << slurp(io.err);
    const auto j = ordered_json::parse(out);
    EXPECT_EQ(j["Lang"], "en");
    EXPECT_EQ(j["Verdict"], Messages("en").VerdictPass());
  }
}

}  // namespace
}  // namespace velkaro::cli
