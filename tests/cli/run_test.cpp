// The entry point driven in-process: flags, languages, dispatch and exit statuses, with -list
// against the simulator.
#include "cli/run.h"

#include <fmt/ranges.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "devsim/harness.h"
#include "history/sqlite_store.h"
#include "slurp.h"
#include "support/simulator_test.h"

namespace velkaro::cli {
namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Where no multiplexer listens, unless a test passes its simulator's settings.
usbmux::Settings unreachable() {
  return clientSettings(usbmux::addressFrom("unix:///nonexistent/velkaro.sock"));
}

Outcome runWith(std::vector<std::string> args, std::map<std::string, std::string> env = {},
                const usbmux::Settings& mux = unreachable()) {
  Io io{std::tmpfile(), std::tmpfile(),
        [env](std::string_view k) -> std::optional<std::string> {
          if (k == "VELKARO_HISTORY" && !env.contains("VELKARO_HISTORY")) return "off";
          auto it = env.find(std::string(k));
          if (it == env.end()) return std::nullopt;
          return it->second;
        },
        mux};
  int status = run(args, io);
  return {status, slurp(io.out), slurp(io.err)};
}

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override { ::unsetenv("VELKARO_DEVICES_TABLE"); }
};

TEST_F(RunTest, HelpTextsFollowTheSystemLanguage) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    const char* listHelp;
  };
  const Case cases[] = {
      {"nothing set", {}, "list the connected devices"},
      {"German", {{"LANG", "de_DE.UTF-8"}}, "verbundenen Geräte"},
      {"C skipped for Chinese", {{"LC_ALL", "C"}, {"LANG", "zh_CN.UTF-8"}}, "设备"},
      {"unknown language", {{"LANG", "fr_FR.UTF-8"}}, "list the connected devices"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = runWith({"-h"}, c.env);
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("-list\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find(c.listHelp), std::string::npos) << o.out;
  }
}

TEST_F(RunTest, BadCommandLineExitsTwoWithComplaintAndFlagList) {
  for (std::vector<std::string> args : {std::vector<std::string>{"-verbose"}, {"-udid"}}) {
    Outcome o = runWith(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.out.empty());
    EXPECT_NE(o.err.find("-dump-ioreg string"), std::string::npos) << o.err;
  }
}

// An empty -udid or -serial (a script's variable that came out empty) names no phone: every history
// mode refuses it as a usage error and deletes nothing, while -history-clear alone still clears
// all.
TEST_F(RunTest, EmptyPhoneIsAUsageErrorForEveryHistoryMode) {
  const auto file = std::filesystem::path(::testing::TempDir()) / "slips.sqlite3";
  std::filesystem::remove(file);
  {
    auto store = history::SqliteStore::open(file);
    ASSERT_TRUE(store) << store.error().text();
    for (const char* udid : {"A", "B"})
      ASSERT_TRUE((*store)->add({.timeMs = 1, .udid = udid, .serial = "S", .report = "{}"}));
  }
  const std::map<std::string, std::string> env{{"VELKARO_HISTORY", file.string()}};
  const std::vector<std::string> slips[] = {
      {"-history-clear", "-serial", ""},
      {"-history-clear", "-udid="},
      {"-history-clear", "-udid", "", "-serial", "S"},
      {"-history", "-serial="},
      {"-history", "-udid", ""},
      {"-compare", "-udid", ""},
      {"-compare", "-serial", "", "-since", "1"},
  };
  for (const auto& args : slips) {
    SCOPED_TRACE(fmt::format("{}", fmt::join(args, " ")));
    Outcome o = runWith(args, env);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("-udid and -serial need a value"), std::string::npos) << o.err;
  }
  Outcome listed = runWith({"-history"}, env);
  EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 2) << "nothing was deleted";
  Outcome cleared = runWith({"-history-clear"}, env);
  EXPECT_EQ(cleared.status, 0) << cleared.err;
  EXPECT_EQ(runWith({"-history"}, env).out, "") << "-history-clear alone clears every phone";
}

TEST_F(RunTest, UnreachableMultiplexerIsWordedInTheChosenLanguage) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    const char* start;
  };
  const Case cases[] = {
      {{"-list"}, {}, "Error: Cannot reach usbmuxd: install iTunes"},
      {{"-list", "-lang", "de-CH"}, {}, "Fehler: "},
      {{"-list", "-lang", "fr"}, {{"LANG", "de_DE.UTF-8"}}, "Error: Cannot reach usbmuxd"},
      {{"-list"}, {{"LANG", "de_DE.UTF-8"}}, "Fehler: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    Outcome o = runWith(c.args, c.env);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err.rfind(c.start, 0), 0u) << o.err;
    EXPECT_NE(o.err.find("usbmuxd is not reachable (unix /nonexistent/velkaro.sock)"),
              std::string::npos)
        << o.err;
  }
}

TEST_F(RunTest, ListShowsUsbDevicesFirstAndWinsOverOtherModes) {
  auto harness = devsim::Harness::start();
  ASSERT_TRUE(harness) << harness.error().text();
  const usbmux::Settings mux = devsim::clientOf(**harness);
  Outcome plain = runWith({"-list"}, {}, mux);
  ASSERT_EQ(plain.status, 0) << plain.err;
  std::vector<std::string> lines;
  for (std::size_t at = 0, nl; (nl = plain.out.find('\n', at)) != std::string::npos; at = nl + 1)
    lines.push_back(plain.out.substr(at, nl - at));
  ASSERT_EQ(lines.size(), 8u) << plain.out;  // seven phones over USB, one of them also on Wi-Fi
  EXPECT_EQ(lines[0].rfind("00008110-001A2B3C4D5E801E  USB      ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("3d2f0c6a9b8e7d1c5f4a3b2e1d0c9b8a7f6e5d4c  USB      ", 0), 0u);
  EXPECT_EQ(lines[2].rfind("00008120-000A1C2E3B4D5F6E  USB      ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[7].rfind("00008110-001A2B3C4D5E801E  Network  ", 0), 0u) << lines[7];
  for (const std::string& l : lines) EXPECT_NE(l.find(" iOS "), std::string::npos) << l;

  Outcome combined = runWith({"-report", "-list", "-json"}, {}, mux);
  EXPECT_EQ(combined.status, 0);
  EXPECT_EQ(combined.out, plain.out);
}

TEST_F(RunTest, BadDeviceTableWarnsAndRunsOn) {
  auto path = std::filesystem::temp_directory_path() / "velkaro-run-test-table.json";
  std::ofstream(path) << R"({"devices": []})";
  ::setenv("VELKARO_DEVICES_TABLE", path.c_str(), 1);
  Outcome o = runWith({"-list"});
  std::filesystem::remove(path);
  EXPECT_EQ(o.status, 1);  // still unreachable; the warning comes first
  EXPECT_EQ(o.err.rfind("Could not read the device table " + path.string() +
                            ": devtable: no devices in the table\n",
                        0),
            0u)
      << o.err;
}

}  // namespace
}  // namespace velkaro::cli
