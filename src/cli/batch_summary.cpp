#include "cli/batch_summary.h"

#include <algorithm>
#include <array>

#include "base/quote.h"
#include "cli/display_width.h"
#include "locales/join.h"
#include "locales/messages.h"

namespace velkaro::cli {
namespace {

constexpr std::size_t kColumns = 7;
using Row = std::array<std::string, kColumns>;

std::string tableText(const std::vector<Row>& rows) {
  std::array<std::size_t, kColumns> width{};
  for (const Row& row : rows)
    for (std::size_t c = 0; c < kColumns; ++c) width[c] = std::max(width[c], displayWidth(row[c]));
  std::string out;
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < kColumns; ++c)
      line += c + 1 < kColumns ? padColumns(row[c], width[c]) + "  " : row[c];
    // Trailing blanks of empty last cells help no one and upset diff tools.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  return out;
}

}  // namespace

std::string batchSummary(std::string_view lang, const std::vector<PhoneOutcome>& phones) {
  const auto m = locales::In(lang);
  std::vector<Row> rows{{m.BatchColumnName(), m.BatchColumnModel(), m.BatchColumnCapacity(),
                         m.BatchColumnSerial(), m.BatchColumnVerdict(), m.BatchColumnIssue(),
                         m.BatchColumnFiles()}};
  std::int64_t inspected = 0;
  for (const PhoneOutcome& p : phones) {
    if (p.error) continue;
    ++inspected;
    std::vector<std::string> files;
    for (const std::string& f : p.files) files.push_back(plainText(f));
    rows.push_back({plainText(p.name), plainText(p.model), plainText(p.capacity),
                    plainText(p.serial), plainText(p.verdict), plainText(p.firstIssue),
                    locales::joinAll(m, &locales::Messages::JoinEnumeration, files)});
  }
  std::string out = tableText(rows);
  out += "\n" + m.BatchCount(inspected, static_cast<std::int64_t>(phones.size())) + "\n";
  if (inspected == static_cast<std::int64_t>(phones.size())) return out;
  out += "\n" + m.ReportHeading(m.BatchFailedTitle()) + "\n";
  for (const PhoneOutcome& p : phones)
    if (p.error) out += plainText(m.LabelValue(p.name, *p.error)) + "\n";
  return out;
}

}  // namespace velkaro::cli
