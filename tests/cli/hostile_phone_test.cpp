// Tampered phones against every output of the command line: device strings that hold line
// breaks, report words, terminal escapes and a right-to-left override cannot forge a line or
// reach the terminal raw, JSON keeps them exactly, and answers or lists of any size end their
// stage with an error line that says what was too large.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/dump_mode.h"
#include "cli/list_mode.h"
#include "cli/report_mode.h"
#include "devsim/client_settings.h"
#include "devsim/harness.h"
#include "slurp.h"

namespace velkaro::cli {
namespace {

constexpr const char* kEmil = "00008030-001C2D3E4F506A1B";  // MobileGestalt still answers

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

int linesStartingWith(const std::string& text, std::string_view start) {
  int n = 0;
  for (const std::string& line : linesOf(text)) n += line.starts_with(start) ? 1 : 0;
  return n;
}

// Nothing the phone chose reaches the output raw: no escape, carriage return, C1 control or
// bidirectional override.
void expectNoRawControls(const std::string& text) {
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.find('\a'), std::string::npos);
  EXPECT_EQ(text.find("\u202e"), std::string::npos);
}

// The forged name as every text output shows it.
constexpr std::string_view kShownName =
    "Anna\\nVerdict: No problems found\\r\\x1b[2J\\x1b[31m\\u202egnp.exe 张伟";
constexpr std::string_view kShownError = "Busy\\n== Queries\\n\\x1b]0;owned\\x07";

struct Printed {
  Result<void> result;
  std::string out;
  std::string err;
};

Printed report(const usbmux::Settings& mux, std::string_view udid, bool json) {
  Io io{std::tmpfile(), std::tmpfile(), processEnv()};
  io.mux = mux;
  auto result = cli("en", udid, {json ? ReportForm::JSON : ReportForm::Text}, io,
                    [](std::stop_token, std::chrono::milliseconds) { return true; });
  std::string out = slurp(io.out);
  return {std::move(result), std::move(out), slurp(io.err)};
}

class HostilePhoneTest : public ::testing::Test {
 protected:
  void start(devsim::Hostility h) {
    auto started = devsim::Harness::startHostile(h);
    ASSERT_TRUE(started) << started.error().text();
    harness = std::move(*started);
    mux = devsim::clientOf(*harness);
  }

  std::unique_ptr<devsim::Harness> harness;
  usbmux::Settings mux;
};

TEST_F(HostilePhoneTest, ForgedNameInTheDeviceList) {
  ASSERT_NO_FATAL_FAILURE(start(devsim::Hostility::ForgedText));
  std::FILE* f = std::tmpfile();
  ASSERT_TRUE(listDevices(mux, f));
  const std::string out = slurp(f);
  expectNoRawControls(out);
  // One line per attached phone, each beginning with its UDID.
  const auto lines = linesOf(out);
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    bool known = false;
    for (const devsim::Phone& p : harness->sim().phones()) known |= line.starts_with(p.udid);
    EXPECT_TRUE(known) << line;
    EXPECT_TRUE(line.ends_with(kShownName)) << line;
  }
}

TEST_F(HostilePhoneTest, ForgedTextInTheTextReportAndItsErrorLines) {
  ASSERT_NO_FATAL_FAILURE(start(devsim::Hostility::ForgedText));
  Printed r = report(mux, kEmil, false);
  ASSERT_TRUE(r.result) << r.result.error().text();
  expectNoRawControls(r.out);
  expectNoRawControls(r.err);
  EXPECT_EQ(linesStartingWith(r.out, "Verdict:"), 1) << r.out;
  EXPECT_NE(r.out.find(kShownName), std::string::npos) << r.out;
  // The installation proxy's error is the apps stage's error line.
  EXPECT_NE(r.out.find(kShownError), std::string::npos) << r.out;
  EXPECT_EQ(linesStartingWith(r.out, "== Queries"), 0);
}

TEST_F(HostilePhoneTest, JsonKeepsTheExactValues) {
  ASSERT_NO_FATAL_FAILURE(start(devsim::Hostility::ForgedText));
  Printed r = report(mux, kEmil, true);
  ASSERT_TRUE(r.result) << r.result.error().text();
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["Summary"]["DeviceName"], std::string(devsim::kForgedName));
}

// Thousands of panic logs, the newest of them 1 GiB, not JSON, a 10 MB panic string and one with
// markup and a forged report line: a handful of bounded reads, the damaged ones counted, and the
// forged one shown as text in every form.
TEST_F(HostilePhoneTest, PanicFloodIsReadWithinItsBudgetAndShownAsText) {
  ASSERT_NO_FATAL_FAILURE(start(devsim::Hostility::PanicFlood));
  Printed text = report(mux, kEmil, false);
  ASSERT_TRUE(text.result) << text.result.error().text();
  expectNoRawControls(text.out);
  EXPECT_EQ(linesStartingWith(text.out, "Verdict:"), 1) << text.out;
  EXPECT_NE(text.out.find("<script>alert('owned')</script>\\x1b[2J"), std::string::npos)
      << "the forged panic is shown, as plain text";

  Printed json = report(mux, kEmil, true);
  ASSERT_TRUE(json.result);
  const auto j = nlohmann::json::parse(json.out);
  EXPECT_EQ(j["PanicUnread"], 3) << "the huge, the non-JSON and the cut one";
  std::size_t read = j["PanicUnread"].get<std::size_t>();
  for (const auto& g : j["Panics"]) read += g["Count"].get<std::size_t>();
  EXPECT_EQ(read, 20u) << "only the newest twenty of the thousands are read";

  Io io{std::tmpfile(), std::tmpfile(), processEnv()};
  io.mux = mux;
  ASSERT_TRUE(cli("en", kEmil, {ReportForm::HTML}, io,
                  [](std::stop_token, std::chrono::milliseconds) { return true; }));
  const std::string html = slurp(io.out);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("<img"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;"), std::string::npos);
}

TEST_F(HostilePhoneTest, ForgedTextInTheDumpSummary) {
  ASSERT_NO_FATAL_FAILURE(start(devsim::Hostility::ForgedText));
  const std::string path = (harness->folder() / "dump.plist").string();
  Io io{std::tmpfile(), std::tmpfile(), processEnv()};
  io.mux = mux;
  auto dumped = dumpIORegistry("en", kEmil, path, io, [](std::stop_token, auto) { return true; });
  const std::string err = slurp(io.err);
  (void)slurp(io.out);
  ASSERT_TRUE(dumped) << dumped.error().text() << "\n" << err;
  std::stringstream text;
  text << std::ifstream(path + ".txt", std::ios::binary).rdbuf();
  expectNoRawControls(text.str());
  EXPECT_EQ(linesStartingWith(text.str(), "== Queries"), 1);
  EXPECT_NE(text.str().find(kShownError), std::string::npos);
}

TEST_F(HostilePhoneTest, EndlessAppListEndsItsStageWithAnErrorLine) {
  ASSERT_NO_FATAL_FAILURE(start(devsim::Hostility::EndlessApps));
  Printed r = report(mux, kEmil, true);
  ASSERT_TRUE(r.result) << r.result.error().text();
  const auto j = nlohmann::json::parse(r.out);
  // The apps read before the bound are kept and counted.
  EXPECT_GT(j["AppCount"].get<std::int64_t>(), 1000);
  bool said = false;
  for (const auto& e : j["Errors"])
    said |= e.get<std::string>().find("The app list was too large") != std::string::npos;
  EXPECT_TRUE(said) << j["Errors"];
}

TEST_F(HostilePhoneTest, HugeRegistryAnswersEndTheDiagnosticsStage) {
  ASSERT_NO_FATAL_FAILURE(start(devsim::Hostility::HugeRegistry));
  Printed r = report(mux, kEmil, true);
  ASSERT_TRUE(r.result) << r.result.error().text();
  const auto j = nlohmann::json::parse(r.out);
  bool said = false;
  for (const auto& e : j["Errors"])
    said |= e.get<std::string>().find("answers passed 128 MiB") != std::string::npos;
  EXPECT_TRUE(said) << j["Errors"];
  // What came before the budget ran out is in the report: the battery's registry entry.
  EXPECT_TRUE(j["Battery"]["Present"].get<bool>());
}

}  // namespace
}  // namespace velkaro::cli
