#include "inspect/analysis/panics.h"

#include <re2/re2.h>

#include <algorithm>
#include <map>

#include "base/ascii.h"
#include "inspect/analysis/analysis.h"
#include "locales/join.h"

namespace velkaro::inspect {
namespace {

using locales::joinAll;
using locales::Messages;
using std::chrono::duration_cast;
using std::chrono::seconds;

// Enough of an unrecognised first line to tell panics apart when read.
constexpr std::size_t kUnrecognisedBytes = 100;

// "panic(cpu 2 caller 0xfffffff01d2f7c3c): " says where, not what: it is dropped from an
// unrecognised panic's name, and numbers are ignored when telling such panics apart.
std::string withoutCaller(std::string_view line) {
  static const RE2 caller(R"re(^panic\(cpu \d+ caller 0x[0-9a-fA-F]+\):\s*)re");
  std::string s(line);
  RE2::Replace(&s, caller, "");
  return s;
}

std::string unrecognisedKey(std::string_view line) {
  static const RE2 numbers(R"re((?:0x)?[0-9a-fA-F]*\d[0-9a-fA-F]*)re");
  std::string s = withoutCaller(line);
  RE2::GlobalReplace(&s, numbers, "#");
  return "?" + s;
}

std::string cut(std::string_view s, std::size_t most) {
  if (s.size() <= most) return std::string(s);
  std::size_t end = most;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return std::string(s.substr(0, end)) + "…";
}

std::string firmnessText(const Messages& m, PanicFirmness f) {
  switch (f) {
    case PanicFirmness::Established:
      return m.PanicFirmEstablished();
    case PanicFirmness::Technicians:
      return m.PanicFirmTechnicians();
    case PanicFirmness::Model:
      return m.PanicFirmModel();
  }
  return {};
}

bool recent(TimePoint t, TimePoint now) { return t > now - kPanicRecent; }

struct Grouping {
  PanicGroup group;
  const PanicSignature* signature = nullptr;
  std::optional<TimePoint> firstRecent;
};

// The parts of the analysis that need the signature row behind a group, not only its words.
struct Found {
  std::vector<Grouping> groups;
  std::vector<TimePoint> recentTimes;
};

Found findGroups(const std::vector<services::PanicLog>& logs, const PanicSignatureTable& table,
                 std::string_view productType, TimePoint now, const Messages& m) {
  std::vector<const services::PanicLog*> read;
  for (const auto& log : logs)
    if (log.Fields) read.push_back(&log);
  // Newest first, a log without any date last; equal dates in name order.
  std::sort(read.begin(), read.end(), [](const auto* a, const auto* b) {
    if (a->Date.has_value() != b->Date.has_value()) return a->Date.has_value();
    if (a->Date && *a->Date != *b->Date) return *a->Date > *b->Date;
    return a->File < b->File;
  });
  Found out;
  std::map<std::string, std::size_t> byKey;
  for (const services::PanicLog* log : read) {
    const services::PanicFields& f = *log->Fields;
    const std::string_view product = productType.empty() ? f.Product : productType;
    const auto match = table.match(f.Text, product);
    const std::string first = f.Lines.empty() ? std::string() : f.Lines.front();
    const std::string key =
        match ? match->Signature->Id + "\x1f" + asciiLower(match->What) : unrecognisedKey(first);
    auto [at, added] = byKey.emplace(key, out.groups.size());
    if (added) {
      Grouping g;
      if (match) {
        g.signature = match->Signature;
        g.group.Signature = match->Signature->Id;
        g.group.Part = panicPartName(m, match->Signature->Part);
        g.group.What = match->What;
        g.group.Firmness = firmnessText(m, match->Signature->Firmness);
      } else {
        g.group.Part = m.PanicUnrecognised(cut(withoutCaller(first), kUnrecognisedBytes));
      }
      g.group.Lines = f.Lines;
      if (log->Date) g.group.Last = *log->Date;
      out.groups.push_back(std::move(g));
    }
    PanicGroup& g = out.groups[at->second].group;
    ++g.Count;
    g.Files.push_back(log->File);
    if (log->Date) {
      g.First = *log->Date;
      if (recent(*log->Date, now)) {
        out.groups[at->second].firstRecent = *log->Date;
        ++g.Recent;
        out.recentTimes.push_back(*log->Date);
      }
    }
  }
  return out;
}

std::string whatText(const Messages& m, const Grouping& g) {
  if (g.group.What.empty()) return {};
  return g.signature && g.signature->Missing ? m.PanicWhatMissing(g.group.What)
                                             : m.PanicWhat(g.group.What);
}

std::string groupLine(const Messages& m, const Grouping& g) {
  return m.PanicGroupLine(g.group.Part, whatText(m, g), g.group.Count, ymd(g.group.Last));
}

// "Points to the charging-port flex (mic2 missing), 14 times in the last 3 days; ..."
std::string pointsTo(const Analysis& a, const Grouping& g) {
  if (!g.signature || !g.firstRecent) return groupLine(a.m, g);
  const auto span = duration_cast<seconds>(a.now - *g.firstRecent).count();
  const std::int64_t days = std::max<std::int64_t>(1, (span + 86399) / 86400);
  return a.m.JoinSentences(a.m.PanicPointsTo(panicPartPhrase(a.m, g.signature->Part),
                                             whatText(a.m, g), g.group.Recent, days),
                           a.m.PanicFirmness(g.group.Firmness));
}

std::string rhythmText(const Messages& m, std::int64_t count, seconds every) {
  const auto minutes = std::max<std::int64_t>(1, (every.count() + 30) / 60);
  if (minutes < 120) return m.PanicRhythmMinutes(count, minutes);
  return m.PanicRhythmHours(count, (minutes + 30) / 60);
}

}  // namespace

std::string panicPartName(const Messages& m, PanicPart part) {
  switch (part) {
    case PanicPart::Battery:
      return m.PanicPartNameBattery();
    case PanicPart::ChargingPortFlex:
      return m.PanicPartNameChargingPortFlex();
    case PanicPart::Microphone:
      return m.PanicPartNameMicrophone();
    case PanicPart::Barometer:
      return m.PanicPartNameBarometer();
    case PanicPart::Proximity:
      return m.PanicPartNameProximity();
    case PanicPart::FaceID:
      return m.PanicPartNameFaceID();
    case PanicPart::WiFi:
      return m.PanicPartNameWiFi();
    case PanicPart::Modem:
      return m.PanicPartNameModem();
    case PanicPart::Storage:
      return m.PanicPartNameStorage();
    case PanicPart::SecureEnclave:
      return m.PanicPartNameSecureEnclave();
    case PanicPart::LogicBoard:
      return m.PanicPartNameLogicBoard();
    case PanicPart::SensorFlex:
      return m.PanicPartNameSensorFlex();
  }
  return {};
}

std::string panicPartPhrase(const Messages& m, PanicPart part) {
  switch (part) {
    case PanicPart::Battery:
      return m.PanicPartBattery();
    case PanicPart::ChargingPortFlex:
      return m.PanicPartChargingPortFlex();
    case PanicPart::Microphone:
      return m.PanicPartMicrophone();
    case PanicPart::Barometer:
      return m.PanicPartBarometer();
    case PanicPart::Proximity:
      return m.PanicPartProximity();
    case PanicPart::FaceID:
      return m.PanicPartFaceID();
    case PanicPart::WiFi:
      return m.PanicPartWiFi();
    case PanicPart::Modem:
      return m.PanicPartModem();
    case PanicPart::Storage:
      return m.PanicPartStorage();
    case PanicPart::SecureEnclave:
      return m.PanicPartSecureEnclave();
    case PanicPart::LogicBoard:
      return m.PanicPartLogicBoard();
    case PanicPart::SensorFlex:
      return m.PanicPartSensorFlex();
  }
  return {};
}

std::vector<PanicGroup> groupPanics(const std::vector<services::PanicLog>& logs,
                                    const PanicSignatureTable& table, std::string_view productType,
                                    TimePoint now, const Messages& m) {
  std::vector<PanicGroup> out;
  for (auto& g : findGroups(logs, table, productType, now, m).groups)
    out.push_back(std::move(g.group));
  return out;
}

std::optional<seconds> steadyRhythm(std::vector<TimePoint> times) {
  if (times.size() < 3) return std::nullopt;
  std::sort(times.begin(), times.end());
  std::vector<seconds> gaps;
  for (std::size_t i = 1; i < times.size(); ++i)
    gaps.push_back(duration_cast<seconds>(times[i] - times[i - 1]));
  std::vector<seconds> sorted = gaps;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2),
                   sorted.end());
  const seconds median = sorted[sorted.size() / 2];
  if (median <= seconds(0)) return std::nullopt;
  for (seconds g : gaps)
    if (g * 2 < median || g > median * 2) return std::nullopt;
  return median;
}

void panicLogs(Analysis& a) {
  if (!a.raw.AnalyticsScan && !a.raw.Panics) return;
  Check c{.Category = a.m.CategoryParts(), .Title = a.m.CheckPanicLogs()};
  if (!a.raw.Panics) {
    c.Detail = a.m.PanicUnread();
    a.add(std::move(c));
    return;
  }
  const auto& logs = *a.raw.Panics;
  const auto unread = static_cast<std::int64_t>(
      std::count_if(logs.begin(), logs.end(), [](const auto& l) { return !l.Fields; }));
  Found found = findGroups(logs, CurrentPanicSignatures(), a.productType, a.now, a.m);
  a.report.PanicUnread = unread;
  for (const auto& g : found.groups) {
    a.report.Panics.push_back(g.group);
    a.report.Panics.back().Summary = groupLine(a.m, g);
  }
  const std::string unreadText = unread > 0 ? a.m.PanicUnreadable(unread) : std::string();

  if (logs.empty()) {
    c.Status = Status::Pass;
    c.Value = a.m.PanicNone();
    c.Detail = a.m.PanicNoneDetail();
  } else if (found.groups.empty()) {
    c.Status = Status::Info;
    c.Value = unreadText;
  } else {
    const auto repeating = std::find_if(found.groups.begin(), found.groups.end(),
                                        [](const Grouping& g) { return g.group.Recent >= 2; });
    const auto rhythm = steadyRhythm(found.recentTimes);
    std::vector<std::string> sentences;
    if (repeating != found.groups.end() || rhythm) {
      c.Status = Status::Warn;
      if (repeating != found.groups.end()) {
        c.Value = a.m.PanicRepeats(repeating->signature ? repeating->group.Part
                                                        : a.m.PanicUnrecognisedName());
        sentences.push_back(pointsTo(a, *repeating));
      } else {
        c.Value = a.m.PanicRhythm();
      }
      if (rhythm)
        sentences.push_back(
            rhythmText(a.m, static_cast<std::int64_t>(found.recentTimes.size()), *rhythm));
    } else {
      c.Status = Status::Info;
      c.Value = a.m.PanicInfoValue(static_cast<std::int64_t>(logs.size() - unread),
                                   ymd(found.groups.front().group.Last));
    }
    for (const auto& g : found.groups)
      if (repeating == found.groups.end() || &g != &*repeating)
        sentences.push_back(groupLine(a.m, g));
    if (c.Status == Status::Info) sentences.push_back(a.m.PanicOld());
    sentences.push_back(unreadText);
    if (c.Status == Status::Warn) sentences.push_back(a.m.PanicNoProof());
    c.Detail = joinAll(a.m, &Messages::JoinSentences, sentences);

    // Where the panics point, for the checks by hand: the repeating kind, else the newest
    // recognised one.
    const Grouping* pointing =
        repeating != found.groups.end() && repeating->signature ? &*repeating : nullptr;
    for (const auto& g : found.groups)
      if (!pointing && g.signature) pointing = &g;
    if (pointing)
      a.report.Manual.insert(a.report.Manual.begin(),
                             a.m.ManualPanics(panicPartPhrase(a.m, pointing->signature->Part)));
  }
  a.add(std::move(c));
}

}  // namespace velkaro::inspect
