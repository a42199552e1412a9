#include "gui/export/export_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "attest/verify.h"
#include "inspect/report/mask.h"

namespace velkaro::gui {
namespace {

inspect::Report reportAt(int hour, int minute, std::string serial) {
  ::setenv("TZ", "Europe/Berlin", 1);
  ::tzset();
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 10;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;
  inspect::Report r;
  r.Lang = "en";
  r.Time = std::chrono::system_clock::from_time_t(std::mktime(&local));
  r.Summary.Serial = std::move(serial);
  return r;
}

TEST(ExportFile, ProposedNameUsesLocalTimeAndTheSafeSerial) {
  struct Case {
    int hour, minute;
    std::string serial;
    bool hide;
    std::string want;
  } cases[] = {
      {9, 15, "", false, "inspection-report-20260310-0915.txt"},
      {23, 5, "F2LXK0ABCD", false, "inspection-report-F2LXK0ABCD-20260310-2305.txt"},
      {23, 5, "F17XK0ABJPGD", true, "inspection-report-F17___PGD-20260310-2305.txt"},
      {8, 0, "/../../../../elsewhere/x", false,
       "inspection-report-" + std::string(13, '_') + "elsewhere_x-20260310-0800.txt"},
      {8, 0, std::string(10000, 'S'), false,
       "inspection-report-" + std::string(64, 'S') + "-20260310-0800.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(proposedFileName(reportAt(c.hour, c.minute, c.serial), c.hide), c.want);
  }
}

TEST(ExportFile, OnlyTheNamesExtensionChoosesTheForm) {
  struct Case {
    const char* path;
    ExportForm form;
  } cases[] = {
      {"/tmp/r.json", ExportForm::JSON},     {"/tmp/r.JSON", ExportForm::JSON},
      {"C:\\x\\r.Json", ExportForm::JSON},   {"/tmp/r.html", ExportForm::HTML},
      {"/tmp/r.HTM", ExportForm::HTML},      {"/tmp/r.Pdf", ExportForm::PDF},
      {"/tmp/r.txt", ExportForm::Text},      {"/tmp/r", ExportForm::Text},
      {"/tmp/x.json/r", ExportForm::Text},   {"C:\\a.pdf\\r", ExportForm::Text},
      {"/tmp/r.json.txt", ExportForm::Text}, {"/tmp/r.pdf.html", ExportForm::HTML},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(exportForm(c.path), c.form);
  }
}

TEST(ExportFile, TheTextTheJSONAndThePageAreSignedAsTheCommandLineSignsThem) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("velkaro-export-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  auto station = attest::openStation(dir / "station");
  ASSERT_TRUE(station.has_value());
  inspect::Report r = reportAt(9, 15, "F2LXK0ABCD");
  r.Summary.Marketing = "iPhone 11";
  for (const char* name : {"r.txt", "r.json", "r.html"})
    for (bool hide : {false, true}) {
      SCOPED_TRACE(name);
      const std::string path = (dir / name).string();
      ASSERT_TRUE(writeExport(r, path, hide, &*station));
      std::ifstream in(path, std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      const attest::Verification v = attest::verifyDocument(bytes.str());
      EXPECT_EQ(v.finding, attest::Finding::Authentic);
      EXPECT_EQ(v.fingerprint, station->fingerprint);
      EXPECT_EQ(v.attestation.get(attest::key::kModel), "iPhone 11");
    }
  std::filesystem::remove_all(dir);
}

// The PDF cannot carry the signed block; its page 1 carries the code, which a camera reads.
TEST(ExportFile, ThePDFsFirstPageCarriesTheSignedCode) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("velkaro-export-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  auto station = attest::openStation(dir / "station");
  ASSERT_TRUE(station.has_value());
  inspect::Report r = reportAt(9, 15, "F2LXK0ABCD");
  r.Summary.Marketing = "iPhone 11";
  const auto pdf = dir / "r.pdf";
  ASSERT_TRUE(writeExport(r, pdf.string(), true, &*station));
  const std::string command = "pdftoppm -r 150 -f 1 -l 1 -png '" + pdf.string() + "' '" +
                              (dir / "page").string() + "' && zbarimg -q --raw '" +
                              (dir / "page-1.png").string() + "' 2>/dev/null";
  std::string code;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) code.append(buffer, n);
    ::pclose(p);
  }
  const attest::Verification v = attest::verifyCode(code);
  EXPECT_EQ(v.finding, attest::Finding::Authentic) << code;
  EXPECT_EQ(v.fingerprint, station->fingerprint);
  EXPECT_EQ(v.attestation.get(attest::key::kSerial),
            inspect::maskedForm(inspect::IdKind::Serial, "F2LXK0ABCD"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velkaro::gui
