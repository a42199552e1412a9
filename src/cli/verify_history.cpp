#include "cli/verify_history.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "attest/crypto.h"
#include "cli/history_keep.h"
#include "history/location.h"
#include "history/open_store.h"
#include "history/record_of.h"
#include "inspect/record/report_time.h"
#include "locales/messages.h"

namespace velkaro::cli {
namespace {

bool digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

int number(std::string_view s) {
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

}  // namespace

std::optional<std::int64_t> attestedMillis(std::string_view t) {
  // 2027-01-03T10:26:09.123456789+01:00, the fraction and its length optional, or Z.
  if (t.size() < 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':')
    return std::nullopt;
  for (auto [at, n] : {std::pair{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}})
    if (!digits(t.substr(at, n))) return std::nullopt;
  std::size_t at = 19;
  std::int64_t millis = 0;
  if (t[at] == '.') {
    std::size_t end = at + 1;
    while (end < t.size() && t[end] >= '0' && t[end] <= '9') ++end;
    std::string fraction(t.substr(at + 1, end - at - 1));
    if (fraction.empty() || fraction.size() > 9) return std::nullopt;
    fraction.resize(3, '0');
    millis = number(fraction);
    at = end;
  }
  int offset = 0;
  const std::string_view zone = t.substr(at);
  if (zone != "Z") {
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' ||
        !digits(zone.substr(1, 2)) || !digits(zone.substr(4, 2)))
      return std::nullopt;
    offset =
        (number(zone.substr(1, 2)) * 60 + number(zone.substr(4, 2))) * (zone[0] == '-' ? -1 : 1);
  }
  using namespace std::chrono;
  const year_month_day date{year(number(t.substr(0, 4))), month(number(t.substr(5, 2))),
                            day(number(t.substr(8, 2)))};
  if (!date.ok()) return std::nullopt;
  const auto when = sys_days(date) + hours(number(t.substr(11, 2))) +
                    minutes(number(t.substr(14, 2)) - offset) + seconds(number(t.substr(17, 2)));
  return duration_cast<milliseconds>(when.time_since_epoch()).count() + millis;
}

std::optional<std::string> storedInspection(std::string_view lang, const attest::Attestation& a,
                                            const Io& io) {
  const auto ms = attestedMillis(a.get(attest::key::kTime));
  const auto digest = attest::unbase64(a.get(attest::key::kReport));
  if (!ms || !digest) return std::nullopt;
  auto where = history::historyLocation(historyEnv(io));
  if (!where || where->kind == history::Location::Kind::Off) return std::nullopt;
  std::error_code ec;
  if (where->kind == history::Location::Kind::File && !std::filesystem::exists(where->file, ec))
    return std::nullopt;
  auto store = history::openStore(*where);
  if (!store || !*store) return std::nullopt;
  // The time narrows the search to a few rows; the digest of the stored JSON decides.
  auto rows = (*store)->list({}, 0, false);
  if (!rows) return std::nullopt;
  for (const history::Inspection& row : *rows) {
    if (row.timeMs != *ms) continue;
    auto stored = (*store)->get(row.id);
    if (!stored || !*stored || attest::sha256(history::printedJSON((*stored)->report)) != *digest)
      continue;
    const inspect::TimePoint time{std::chrono::milliseconds(row.timeMs)};
    return locales::In(lang).VerifyInHistory(std::to_string(row.id), inspect::localClock(time));
  }
  return std::nullopt;
}

}  // namespace velkaro::cli
