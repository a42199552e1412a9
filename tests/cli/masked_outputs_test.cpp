// -mask against every sample phone and the phones whose identifiers are hostile (a 1 MiB serial,
// identifiers that read as report words, forged text): no output shows an identifier of the
// phone's own unmasked JSON, nor a form derived from one, and no output holds a mark.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "cli/batch_mode.h"
#include "cli/report_mode.h"
#include "devsim/client_settings.h"
#include "devsim/harness.h"
#include "slurp.h"
#include "support/identifier_leaks.h"
#include "usbmux/conn.h"

namespace velkaro::cli {
namespace {

namespace fs = std::filesystem;

bool noWait(std::stop_token, std::chrono::milliseconds) { return true; }

Io quietIo(const usbmux::Settings& mux) {
  return {std::tmpfile(), std::tmpfile(),
          [](std::string_view k) -> std::optional<std::string> {
            if (k == "VELKARO_HISTORY") return "off";
            return std::nullopt;
          },
          mux};
}

std::string print(const usbmux::Settings& mux, std::string_view udid, ReportRequest request) {
  Io io = quietIo(mux);
  auto result = cli("en", udid, request, io, noWait, false);
  EXPECT_TRUE(result) << udid << ": " << result.error().text();
  return slurp(io.out);
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Mode {
  const char* name;
  std::optional<devsim::Hostility> hostility;
};

const Mode kModes[] = {
    {"sample phones", std::nullopt},
    {"long identifiers", devsim::Hostility::LongIdentifiers},
    {"identifier words", devsim::Hostility::IdentifierWords},
    {"forged text", devsim::Hostility::ForgedText},
};

class MaskedOutputs : public ::testing::TestWithParam<Mode> {
 protected:
  void SetUp() override {
    auto h = GetParam().hostility ? devsim::Harness::startHostile(*GetParam().hostility)
                                  : devsim::Harness::start();
    ASSERT_TRUE(h) << h.error().text();
    harness = std::move(*h);
    mux = devsim::clientOf(*harness);
    auto listed = usbmux::ListDevices(mux);
    ASSERT_TRUE(listed) << listed.error().text();
    for (const usbmux::Device& d : *listed)
      if (std::ranges::find(udids, d.UDID) == udids.end()) udids.push_back(d.UDID);
    ASSERT_EQ(udids.size(), 7u);
  }

  std::unique_ptr<devsim::Harness> harness;
  usbmux::Settings mux;
  std::vector<std::string> udids;
};

TEST_P(MaskedOutputs, TextAndPageOfEachPhone) {
  for (const std::string& udid : udids) {
    SCOPED_TRACE(udid);
    const auto ids = test_support::identifiersToHide(print(mux, udid, {ReportForm::JSON}));
    ASSERT_GE(ids.size(), 3u);
    test_support::expectNoneShown(print(mux, udid, {ReportForm::Text, true}), ids);
    test_support::expectNoneShown(print(mux, udid, {ReportForm::HTML, true}), ids);
    // Unmasked, the marks are gone and the identifiers whole.
    const std::string text = print(mux, udid, {ReportForm::Text});
    test_support::expectNoneShown(text, {});
    EXPECT_NE(text.find(udid.substr(0, 12)), std::string::npos);
  }
}

TEST_P(MaskedOutputs, BatchFilesTheirNamesAndTheSummary) {
  char pattern[] = "/tmp/velkaro-masked-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  std::vector<std::string> ids;
  for (const std::string& udid : udids)
    for (std::string& id : test_support::identifiersToHide(print(mux, udid, {ReportForm::JSON})))
      ids.push_back(std::move(id));
  Io io = quietIo(mux);
  auto result = inspectAll(
      "en", {.text = true, .json = true, .html = true, .mask = true, .folder = dir}, io, noWait);
  ASSERT_TRUE(result) << result.error().text();
  test_support::expectNoneShown(slurp(io.out), ids);
  test_support::expectNoneShown(slurp(io.err), ids);
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ++files;
    test_support::expectNoneShown(name, ids);
    EXPECT_LE(name.size(), 100u);
    // The JSON stays whole: -mask does not apply to it.
    if (entry.path().extension() != ".json")
      test_support::expectNoneShown(readFile(entry.path()), ids);
  }
  EXPECT_EQ(files, 3 * udids.size());
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(, MaskedOutputs, ::testing::ValuesIn(kModes), [](const auto& info) {
  std::string n = info.param.name;
  std::ranges::replace(n, ' ', '_');
  return n;
});

}  // namespace
}  // namespace velkaro::cli
