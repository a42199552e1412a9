#include "inspect/report/report_text.h"

#include <fmt/format.h>

#include <array>

#include "base/quote.h"
#include "inspect/record/report_time.h"
#include "inspect/report/mask.h"
#include "locales/messages.h"

namespace velkaro::inspect {
namespace {

class Lines {
 public:
  explicit Lines(const locales::Messages& m) : m(m) {}

  // Check values, details, fields and errors carry device strings, so no line is written as it
  // stands.
  void line(std::string_view text) {
    out.append(plainText(text));
    out += '\n';
  }
  void heading(std::string_view title) {
    line("");
    line(m.ReportHeading(title));
  }
  // Two blanks and "label: value".
  void field(std::string_view label, std::string_view value) {
    line("  " + m.LabelValue(label, value));
  }
  std::string take() && { return std::move(out); }

 private:
  const locales::Messages& m;
  std::string out;
};

std::string joinNonEmpty(std::initializer_list<std::string_view> parts, std::string_view sep) {
  std::string out;
  for (std::string_view p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out.append(sep);
    out.append(p);
  }
  return out;
}

std::string counts(const Report& r, const locales::Messages& m) {
  constexpr std::array kOrder = {Status::Pass, Status::Info, Status::Warn, Status::Fail,
                                 Status::Unknown};
  std::array<std::int64_t, kOrder.size()> n{};
  for (const Check& c : r.Checks) {
    // Any value outside the four known statuses counts, and is labelled, as unknown.
    const std::string_view name = String(c.Status);
    for (std::size_t i = 0; i < kOrder.size(); ++i)
      if (String(kOrder[i]) == name) ++n[i];
  }
  std::string out;
  for (std::size_t i = 0; i < kOrder.size(); ++i) {
    if (i > 0) out += " · ";
    out += m.StatusCount(Label(kOrder[i], r.Lang), n[i]);
  }
  return out;
}

std::string issues(const std::vector<Check>& list) {
  std::string out;
  for (const Check& c : list) {
    if (!out.empty()) out += " · ";
    out += c.Value.empty() ? c.Title : c.Title + " " + c.Value;
  }
  return out;
}

void checks(Lines& lines, const Report& r, const locales::Messages& m) {
  const std::string* category = nullptr;
  for (const Check& c : r.Checks) {
    if (category == nullptr ? !c.Category.empty() : *category != c.Category)
      lines.heading(c.Category);
    category = &c.Category;
    lines.line(fmt::format("  [{}] {}", Label(c.Status, r.Lang),
                           m.LabelValue(c.Title, c.Value.empty() ? "—" : c.Value)));
    if (!c.Detail.empty()) lines.line("         " + c.Detail);
  }
}

void batteryDetails(Lines& lines, const Battery& b, const locales::Messages& m) {
  lines.heading(m.SectionBatteryDetails());
  if (b.HasDesign) lines.field(m.FieldDesignCapacity(), m.ValueMAh(b.DesignCapacity));
  if (b.HasMax) lines.field(m.FieldFullChargeCapacity(), m.ValueMAh(b.MaxCapacity));
  if (b.HasCurrentLevel) lines.field(m.FieldChargeLevel(), m.ValuePercent(b.CurrentPercent));
  if (b.ResistanceMetric > 0)
    lines.field(m.FieldResistance(), m.ResistanceValue(b.ResistanceMetric));
  if (b.VoltageMV != 0) lines.field(m.FieldVoltage(), m.ValueMV(b.VoltageMV));
  if (!b.Serial.empty()) {
    lines.field(m.FieldBatterySerial(), markId(IdKind::PartSerial, b.Serial));
    // The maker is named after the serial's prefix, so it means nothing without the serial.
    if (!b.Maker.empty()) lines.field(m.FieldBatteryMaker(), b.Maker);
  }
}

// The text with its identifiers marked; escaping each line first keeps control characters
// inside a marked value, so they are masked with it.
std::string markedText(const Report& r) {
  const auto m = locales::In(r.Lang);
  Lines lines(m);
  const Summary& s = r.Summary;
  lines.line(m.ReportTitle());
  lines.line(m.ReportTime(localClock(r.Time)));
  lines.line("");
  lines.line(joinNonEmpty({s.Marketing, s.Capacity, s.ModelNumber}, "  "));
  lines.line(m.ReportSerial(markId(IdKind::Serial, s.Serial), s.IOS));
  lines.line(m.ReportVerdict(r.Verdict().Text, counts(r, m)));
  if (const auto list = r.Issues(); !list.empty()) lines.line(m.ReportIssues(issues(list)));
  checks(lines, r, m);
  if (r.Battery && r.Battery->Present) batteryDetails(lines, *r.Battery, m);
  for (const Section& section : r.Sections) {
    lines.heading(section.Title);
    if (!section.Note.empty()) lines.field(m.FieldNote(), section.Note);
    for (const Field& f : section.Fields) lines.field(f.Label, f.Value);
  }
  if (!r.Manual.empty()) {
    lines.heading(m.SectionManual());
    for (const std::string& item : r.Manual) lines.line("  · " + item);
  }
  if (!r.Errors.empty()) {
    lines.heading(m.SectionUnread());
    for (const std::string& e : r.Errors) lines.line("  · " + e);
  }
  return std::move(lines).take();
}

}  // namespace

std::string Text(const Report& r) { return present(markedText(r), false); }

std::string Text(const Report& r, bool hideIDs) { return present(markedText(r), hideIDs); }

}  // namespace velkaro::inspect
