// -all end to end against the simulator with every sample phone attached: the locked phone pairs
// after its prompts, one phone has a fault that makes its inspection fail, and the others leave
// report files equal to what the single-phone command prints for them.
#include "cli/batch_mode.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <re2/re2.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "attest/signed_report.h"
#include "attest/verify.h"
#include "cli/display_width.h"
#include "cli/report_mode.h"
#include "devsim/fault.h"
#include "devsim/lockdown_service.h"
#include "devsim/sample_phones.h"
#include "inspect/record/step.h"
#include "locales/messages.h"
#include "slurp.h"
#include "support/simulator_test.h"

namespace velkaro::cli {
namespace {

namespace fs = std::filesystem;
using locales::Messages;

constexpr const char* kGus = "00008030-0008452E3C1A802E";  // made to fail in every test here
constexpr std::size_t kPhones = 7;

bool noWait(std::stop_token, std::chrono::milliseconds) { return true; }

// No environment but the history switched off and the test run's station: these reports are kept
// nowhere and signed with a key of the tests.
Io quietIo(const usbmux::Settings& mux) {
  return {std::tmpfile(), std::tmpfile(),
          [](std::string_view k) -> std::optional<std::string> {
            if (k == "VELKARO_HISTORY") return "off";
            if (k == "VELKARO_STATION") return processEnv()(k);
            return std::nullopt;
          },
          mux};
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The time of the inspection is the one thing two runs of the same phone differ in.
// The report less its time and its signature, which holds the time.
std::string withoutTime(std::string s) {
  RE2::GlobalReplace(&s, R"re(\nInspected: [^\n]*\n)re", "\nInspected: T\n");
  RE2::GlobalReplace(&s, R"re("Time": "[^"]*")re", R"("Time": "T")");
  for (std::string_view mark : {attest::kJSONMember, std::string_view("\nSigned by ")})
    if (const std::size_t at = s.rfind(mark); at != std::string::npos) s.resize(at);
  return s;
}

// Where two reports part, with a little context, instead of both whole documents.
std::string firstDifference(const std::string& a, const std::string& b) {
  const auto [ai, bi] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (ai == a.end() && bi == b.end()) return "";
  const auto at = static_cast<std::size_t>(ai - a.begin());
  const auto from = at > 80 ? at - 80 : 0;
  return "at " + std::to_string(at) + ":\n" + a.substr(from, 160) + "\n---\n" + b.substr(from, 160);
}

class BatchModeTest : public test_support::SimulatorTest {
 protected:
  void SetUp() override {
    startSimulator();
    char pattern[] = "/tmp/velkaro-batch-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    sim().lockdown(kGus)->setFault(devsim::Fault::WrongDeviceCertificate);
  }
  void TearDown() override {
    stopSimulator();
    fs::remove_all(dir);
  }

  std::string nameOf(std::string_view udid) {
    for (const auto& p : sim().phones())
      if (p.udid == udid) return p.name;
    return "";
  }

  std::vector<fs::path> files() const {
    std::vector<fs::path> out(fs::directory_iterator(dir), {});
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir;
};

TEST_F(BatchModeTest, EveryPhoneAtOnceEachFileAsTheSinglePhoneCommandPrintsIt) {
  Io io = quietIo(mux);
  auto result = inspectAll("en", {.text = true, .json = true, .folder = dir}, io, noWait);
  const std::string out = slurp(io.out);
  const std::string err = slurp(io.err);
  ASSERT_TRUE(result) << result.error().text();
  EXPECT_FALSE(*result);  // one phone failed

  const Messages m("en");
  std::map<std::string, std::string> verdictOf;
  const auto written = files();
  EXPECT_EQ(written.size(), 2 * (kPhones - 1));
  for (const fs::path& f : written) {
    SCOPED_TRACE(f.filename().string());
    std::string serial, ext;
    ASSERT_TRUE(RE2::FullMatch(f.filename().string(), R"re(([A-Z0-9]+)-\d{8}-\d{4}\.(txt|json))re",
                               &serial, &ext));
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // Signed as the single-phone command signs.
    EXPECT_EQ(attest::verifyDocument(readFile(f)).finding, attest::Finding::Authentic);
    if (ext != "json") continue;
    const std::string json = readFile(f);
    const auto j = nlohmann::json::parse(json);
    EXPECT_EQ(j["Summary"]["Serial"], serial);
    const std::string udid = j["UDID"];
    verdictOf[udid] = j["Verdict"];
    // The single-phone command, phone by phone, gives the same bytes but for the time.
    for (bool asJson : {true, false}) {
      Io single = quietIo(mux);
      ASSERT_TRUE(cli("en", udid, {asJson ? ReportForm::JSON : ReportForm::Text}, single, noWait));
      fs::path same = f;
      same.replace_extension(asJson ? ".json" : ".txt");
      EXPECT_EQ(firstDifference(withoutTime(readFile(same)), withoutTime(slurp(single.out))), "")
          << same;
      std::fclose(single.err);
    }
  }
  EXPECT_EQ(verdictOf.size(), kPhones - 1);
  EXPECT_FALSE(verdictOf.contains(kGus));

  // The summary: a row per inspected phone with its verdict and files, then the failed phone.
  EXPECT_TRUE(out.starts_with("Phone  ") || out.starts_with("Phone ")) << out;
  for (const auto& [udid, verdict] : verdictOf) {
    const std::string name = nameOf(udid);
    SCOPED_TRACE(name);
    const auto row = out.find("\n" + name + "  ");
    ASSERT_NE(row, std::string::npos) << out;
    const std::string line = out.substr(row + 1, out.find('\n', row + 1) - row - 1);
    EXPECT_NE(line.find(verdict), std::string::npos) << line;
    EXPECT_NE(line.find((dir / "").string()), std::string::npos) << line;
    // Plain progress lines, each prefixed with the phone's name, end with its verdict.
    EXPECT_NE(err.find(name + ": " + inspect::StepText(inspect::StepDeviceInfo, "en")),
              std::string::npos);
    EXPECT_NE(err.find(name + ": " + verdict + "\n"), std::string::npos) << err;
  }
  EXPECT_NE(out.find("\n6 of 7 phones inspected\n\n[Phones not inspected]\n" + nameOf(kGus) + ": "),
            std::string::npos)
      << out;
  EXPECT_NE(err.find(nameOf(kGus) + ": Error: "), std::string::npos) << err;
  // The locked phone asked to be unlocked, then trusted, before it was read.
  const std::string clara = nameOf(devsim::kClara.udid);
  const auto asked = err.find(clara + ": " + m.CliPairing() + "\n");
  const auto unlock = err.find(clara + ": " + m.ErrorPasswordLocked() + "\n");
  const auto trust = err.find(clara + ": " + m.ErrorPairingPending() + "\n");
  const auto read =
      err.find(clara + ": " + inspect::StepText(inspect::StepDeviceInfo, "en") + "\n");
  EXPECT_LT(asked, unlock);
  EXPECT_LT(unlock, trust);
  EXPECT_LT(trust, read);
  EXPECT_NE(read, std::string::npos) << err;
}

TEST_F(BatchModeTest, ExitStatusAndNoFileEverOverwritten) {
  // Pairs the locked phone without the waits, so the runs below find every phone trusted.
  Io first = quietIo(mux);
  ASSERT_TRUE(inspectAll("en", {.json = true, .folder = dir}, first, noWait));
  std::fclose(first.out);
  std::fclose(first.err);
  std::map<fs::path, std::string> before;
  for (const fs::path& f : files()) before[f] = readFile(f);
  ASSERT_EQ(before.size(), kPhones - 1);

  Io failing = quietIo(mux);
  EXPECT_EQ(run({"-json", "-all", "-out", dir.string()}, failing), 1);
  std::fclose(failing.out);
  std::fclose(failing.err);

  sim().lockdown(kGus)->setFault(devsim::Fault::None);
  Io all = quietIo(mux);
  EXPECT_EQ(run({"-all", "-report", "-out", dir.string(), "-lang", "de"}, all), 0);
  const std::string out = slurp(all.out);
  EXPECT_NE(out.find("\n7 von 7 Telefonen geprüft\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("Nicht geprüfte"), std::string::npos);
  std::fclose(all.err);

  // Runs within the same minute give the same serial and time: the later files take new names.
  EXPECT_EQ(files().size(), 2 * (kPhones - 1) + kPhones);
  for (const auto& [path, content] : before) EXPECT_EQ(readFile(path), content) << path;
}

TEST_F(BatchModeTest, UsageErrorsAndAnUnusableFolderTouchNoPhone) {
  const Messages m("en");
  const std::string d = dir.string();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string firstLine;
  };
  const Case cases[] = {
      {"no folder", {"-all", "-report"}, 2, m.CliAllNeedsOut()},
      {"with a UDID", {"-all", "-json", "-out", d, "-udid", kGus}, 2, m.CliAllWithUDID()},
      {"no report kind", {"-all", "-out", d}, 2, m.CliAllNeedsReport()},
      {"folder without -all", {"-report", "-out", d}, 2, m.CliOutNeedsAll()},
      {"missing folder",
       {"--all", "-json", "-out=" + d + "/missing"},
       1,
       "Error: " + m.CliFolderUnusable(d + "/missing", "No such file or directory")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Io io = quietIo(mux);
    EXPECT_EQ(run(c.args, io), c.status);
    const std::string err = slurp(io.err);
    EXPECT_EQ(err.substr(0, err.find('\n')), c.firstLine);
    EXPECT_EQ(slurp(io.out), "");
  }
  EXPECT_EQ(sim().exchangeCount(), 0u);
  EXPECT_TRUE(files().empty());
}

// Replays what the live block wrote the way a terminal shows it: cursor up, clear line, text.
std::vector<std::string> screenOf(const std::string& output) {
  std::vector<std::string> screen(1);
  std::size_t row = 0;
  for (std::size_t i = 0; i < output.size(); ++i) {
    const char c = output[i];
    if (c == '\x1b') {
      const auto end = output.find_first_of("AK", i);
      const int n = std::atoi(output.substr(i + 2, end - i - 2).c_str());
      if (output[end] == 'A') row -= static_cast<std::size_t>(n);
      if (output[end] == 'K') screen[row].clear();
      i = end;
    } else if (c == '\n') {
      if (++row == screen.size()) screen.emplace_back();
    } else if (c != '\r') {
      screen[row] += c;
    }
  }
  if (screen.back().empty()) screen.pop_back();
  return screen;
}

TEST_F(BatchModeTest, LiveBlockOnATerminal) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  winsize size{.ws_row = 40, .ws_col = 72, .ws_xpixel = 0, .ws_ypixel = 0};
  ASSERT_EQ(::ioctl(slave, TIOCSWINSZ, &size), 0);

  std::string shown;
  std::jthread reader([&] {
    char buf[4096];
    // Ends with EIO once the last descriptor of the terminal's other side is closed.
    for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) shown.append(buf, buf + n);
  });
  Io io = quietIo(mux);
  std::fclose(io.err);
  io.err = ::fdopen(slave, "w");
  auto result = inspectAll("en", {.json = true, .folder = dir}, io, noWait);
  std::fclose(io.err);
  reader.join();
  ::close(master);
  ASSERT_TRUE(result) << result.error().text();
  const std::string out = slurp(io.out);

  EXPECT_NE(shown.find("\x1b[7A"), std::string::npos);  // redrawn in place
  const auto screen = screenOf(shown);
  ASSERT_EQ(screen.size(), kPhones) << shown;
  for (const auto& p : sim().phones()) {
    SCOPED_TRACE(p.name);
    const auto line = std::find_if(screen.begin(), screen.end(),
                                   [&](const std::string& l) { return l.starts_with(p.name); });
    ASSERT_NE(line, screen.end());
    EXPECT_LE(displayWidth(*line), 71u) << *line;
    if (p.udid == kGus)
      EXPECT_NE(line->find("  Error: "), std::string::npos) << *line;
    else  // the verdict the summary gives for it
      EXPECT_NE(out.find(line->substr(line->rfind("  ") + 2)), std::string::npos) << *line;
  }
}

TEST_F(BatchModeTest, PhonePulledOutMidRunFailsAloneTheOthersAreWritten) {
  const std::string dana = "00008130-0019384C0E12803A";
  std::int64_t danaLink = 0;
  for (const auto& p : sim().phones())
    if (p.udid == dana) danaLink = p.links.front().deviceId;
  const std::string pullAt = nameOf(dana) + ": " + inspect::StepText(inspect::StepAnalytics, "en");

  // Replies take a while, as a real phone's do, so the phone is pulled while it still has stages
  // to read.
  sim().setLatency(std::chrono::milliseconds(2));
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string err;
  std::jthread reader([&] {
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) {
      const bool seen = err.find(pullAt) != std::string::npos;
      err.append(buf, buf + n);
      if (!seen && err.find(pullAt) != std::string::npos) {
        EXPECT_TRUE(sim().detach(danaLink));
      }
    }
  });
  Io io = quietIo(mux);
  std::fclose(io.err);
  io.err = ::fdopen(fds[1], "w");
  auto result = inspectAll("en", {.json = true, .folder = dir}, io, noWait);
  std::fclose(io.err);
  reader.join();
  ::close(fds[0]);
  const std::string out = slurp(io.out);
  ASSERT_TRUE(result) << result.error().text();
  EXPECT_FALSE(*result);

  ASSERT_NE(err.find(pullAt), std::string::npos) << err;
  const Messages m("en");
  EXPECT_NE(out.find("\n5 of 7 phones inspected\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n" + nameOf(dana) + ": " + m.BatchDisconnected() + "\n"), std::string::npos)
      << out;
  EXPECT_EQ(files().size(), kPhones - 2);
  for (const fs::path& f : files())
    EXPECT_NE(nlohmann::json::parse(readFile(f))["UDID"], dana) << f;
}

}  // namespace
}  // namespace velkaro::cli
