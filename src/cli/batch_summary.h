// The summary a batch prints on standard output when every phone has finished: a table of the
// inspected phones a shop can act on, then the phones that failed, each with its sentence.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro::cli {

// How one phone of a batch ended. The texts may come from the phone; the summary shows them as
// plain text.
struct PhoneOutcome {
  std::string name{};
  std::string model{};
  std::string capacity{};
  std::string serial{};
  std::string verdict{};
  std::string firstIssue{};
  std::vector<std::string> files{};    // the report files written, as paths
  std::optional<std::string> error{};  // why the phone was not inspected, as the user's sentence
  std::optional<std::string> historyWarning{};  // the report was not kept in the history
};

// Columns: name, model, capacity, serial number, verdict, first issue, report files, aligned by
// display width. Then the count of inspected phones and, when any failed, a heading and one
// "name: sentence" line per failed phone. Every line ends with a line feed.
std::string batchSummary(std::string_view lang, const std::vector<PhoneOutcome>& phones);

}  // namespace velkaro::cli
