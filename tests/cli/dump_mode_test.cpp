// The dump mode end to end against the simulator: the locked, untrusted phone is paired, probed
// and both files are written; the mode wins over -json; its failures end through the error exit.
#include "cli/dump_mode.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/run.h"
#include "devsim/sample_phones.h"
#include "inspect/record/format_value.h"
#include "plistx/plist.h"
#include "slurp.h"
#include "support/simulator_test.h"

namespace velkaro::cli {
namespace {

namespace fs = std::filesystem;
using plistx::Dictionary;

constexpr const char* kClara = devsim::kClara.udid;  // iOS 17.4.1, locked, untrusted
constexpr const char* kAnna = devsim::kAnna.udid;    // trusts at the first attempt

std::string readText(const fs::path& p) {
  std::stringstream s;
  s << std::ifstream(p, std::ios::binary).rdbuf();
  return s.str();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

fs::perms permsOf(const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; }

// What a new file gets: 0666 less the umask.
fs::perms newFilePerms() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<fs::perms>(0666 & ~mask);
}

class DumpModeTest : public test_support::SimulatorTest {
 protected:
  void SetUp() override {
    startSimulator();
    ::unsetenv("VELKARO_DEVICES_TABLE");
    dir = harness->folder() / "out";
    fs::create_directories(dir);
  }
  fs::path dir;
};

TEST_F(DumpModeTest, LockedUntrustedPhoneIsPairedProbedAndDumped) {
  const std::string path = (dir / "out.plist").string();
  Io io{std::tmpfile(), std::tmpfile(), processEnv(), mux};
  int waits = 0;
  auto dumped = dumpIORegistry("en", kClara, path, io, [&](std::stop_token, auto) {
    ++waits;
    return true;
  });
  std::string out = slurp(io.out), err = slurp(io.err);
  ASSERT_TRUE(dumped) << dumped.error().text() << "\n" << err;
  EXPECT_EQ(out, "");
  EXPECT_EQ(waits, 5);
  EXPECT_EQ(err,
            "The device does not trust this computer yet; asking to pair…\n"
            "Unlock the iPhone's screen first to pair it\n"
            "Unlock the iPhone's screen first to pair it\n"
            "Tap “Trust” on the iPhone and enter its passcode\n"
            "Tap “Trust” on the iPhone and enter its passcode\n"
            "Tap “Trust” on the iPhone and enter its passcode\n"
            "Querying keys and the IORegistry (169 items)…\n"
            "Wrote " +
                path + " and " + path + ".txt\n");

  EXPECT_EQ(permsOf(path), newFilePerms());
  EXPECT_EQ(permsOf(path + ".txt"), newFilePerms());

  const std::string bytes = readText(path);
  ASSERT_TRUE(bytes.starts_with("bplist00"));
  auto dump = plistx::Decode(asBytes(bytes));
  ASSERT_TRUE(dump) << dump.error().text();

  // The phone's answers: one lockdown key, MobileGestalt switched off on its iOS, every query.
  const Dictionary& keys = *plistx::Dict(dump->at("keys/lockdown"));
  ASSERT_FALSE(keys.empty());
  EXPECT_FALSE(dump->contains("keys/MobileGestalt"));
  EXPECT_EQ(dump->size(), 1u + 69u);
  const plistx::Value* batterySerial =
      plistx::Path(dump->at("class=AppleSmartBattery"), {"Diagnostics", "IORegistry", "Serial"});
  ASSERT_NE(batterySerial, nullptr);

  // The summary agrees with the dump file.
  std::vector<std::string> lines = linesOf(readText(path + ".txt"));
  ASSERT_GT(lines.size(), 125u);  // keys, queries, and at least one field
  EXPECT_EQ(lines[0], "== Keys");
  for (const auto& [key, value] : keys) {
    std::string line = "lockdown       " + key;
    line.resize(14 + 1 + 42 + 1, ' ');
    EXPECT_NE(std::find(lines.begin(), lines.end(), line + "ok = " + inspect::FormatValue(value)),
              lines.end())
        << line;
  }
  EXPECT_EQ(lines[50], "lockdown       EffectiveSecurityModeSEP                   missing");
  EXPECT_EQ(lines[51],
            "MobileGestalt  *                                          error: MobileGestalt "
            "queries are disabled on this iOS version");
  EXPECT_EQ(lines[52], "");
  EXPECT_EQ(lines[53], "== Queries");
  EXPECT_EQ(lines[54].substr(0, 46), "plane=IODeviceTree                            ");
  EXPECT_TRUE(lines[54].ends_with(" properties")) << lines[54];
  EXPECT_EQ(lines[122].substr(0, 67),
            "class=AppleHPMInterface                       Success              ");
  EXPECT_EQ(lines[123], "");
  EXPECT_EQ(lines[124], "== Fields that look like serial numbers or factory configuration");
  const std::string hit =
      "[class=AppleSmartBattery] /AppleSmartBattery/Serial = " + *plistx::String(*batterySerial);
  EXPECT_NE(std::find(lines.begin() + 125, lines.end(), hit), lines.end()) << hit;
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome runWith(const usbmux::Settings& mux, const std::vector<std::string>& args) {
  Io io{std::tmpfile(), std::tmpfile(), [](std::string_view) { return std::nullopt; }, mux};
  int status = run(args, io);
  return {status, slurp(io.out), slurp(io.err)};
}

TEST_F(DumpModeTest, DumpWinsOverJsonAndFailsThroughTheErrorExit) {
  const std::string path = (dir / "anna.plist").string();
  Outcome o = runWith(mux, {"-json", "-udid", kAnna, "-dump-ioreg", path});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_TRUE(o.err.ends_with("Wrote " + path + " and " + path + ".txt\n")) << o.err;
  EXPECT_TRUE(fs::exists(path + ".txt"));

  // The dump file cannot be written: no summary either, and status 1.
  const std::string missing = (dir / "no-such-folder" / "out.plist").string();
  Outcome failed = runWith(mux, {"-udid", kAnna, "-dump-ioreg", missing});
  EXPECT_EQ(failed.status, 1);
  EXPECT_TRUE(failed.err.ends_with("Error: write " + missing + ": No such file or directory\n"))
      << failed.err;
  EXPECT_FALSE(fs::exists(missing + ".txt"));
}

}  // namespace
}  // namespace velkaro::cli
