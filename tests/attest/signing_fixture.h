// A station in a folder of its own and the fixture phone's report, for the signing tests.
#pragma once

#include <filesystem>
#include <string>

#include "attest/signed_report.h"
#include "attest/station.h"
#include "inspect/analysis/report.h"

namespace velkaro::attest::testing {

// A new empty folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return where; }

 private:
  std::filesystem::path where;
};

// The fixture phone analysed in English.
inspect::Report fixtureReport();

// The document, failing the test when it cannot be signed.
std::string signedOrEmpty(const inspect::Report& r, Form form, bool masked, const Station& s);

}  // namespace velkaro::attest::testing
