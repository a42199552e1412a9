#include "signing_fixture.h"

#include <gtest/gtest.h>

#include <random>

#include "inspect/analysis/analyze.h"
#include "phone_fixture.h"

namespace velkaro::attest::testing {

TempFolder::TempFolder() {
  where = std::filesystem::temp_directory_path() /
          ("velkaro-attest-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(where);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(where, ec);
}

inspect::Report fixtureReport() {
  return inspect::Analyze(inspect::testing::basePhone(), inspect::testing::analysisTime(), "en");
}

std::string signedOrEmpty(const inspect::Report& r, Form form, bool masked, const Station& s) {
  auto doc = signedReport(r, form, masked, s);
  EXPECT_TRUE(doc.has_value());
  return doc ? *doc : std::string();
}

}  // namespace velkaro::attest::testing
