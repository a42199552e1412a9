#include "attest/fact_lines.h"

#include <fmt/format.h>

#include "inspect/record/status.h"
#include "locales/messages.h"

namespace velkaro::attest {
namespace {

// "<status> <text>" as the attestation holds it, with the status in words.
std::string statedText(std::string_view value, std::string_view lang) {
  const std::size_t space = value.find(' ');
  const std::string_view word = value.substr(0, space);
  const std::string_view rest = space == std::string_view::npos ? "" : value.substr(space + 1);
  for (inspect::Status s : {inspect::Status::Unknown, inspect::Status::Pass, inspect::Status::Info,
                            inspect::Status::Warn, inspect::Status::Fail})
    if (inspect::String(s) == word) {
      const std::string label = inspect::Label(s, lang);
      return rest.empty() ? label : fmt::format("{} ({})", rest, label);
    }
  return std::string(value);
}

}  // namespace

std::vector<std::string> factLines(const Attestation& a, std::string_view lang) {
  const auto m = locales::In(lang);
  std::vector<std::string> out;
  auto line = [&](const std::string& label, const std::string& value) {
    if (!value.empty()) out.push_back(m.LabelValue(label, value));
  };
  line(m.FactModel(), a.get(key::kModel));
  line(m.FactCapacity(), a.get(key::kCapacity));
  line(m.FactColour(), a.get(key::kColour));
  line(m.FactSerial(), a.get(key::kSerial));
  line(m.FactIMEI(), a.get(key::kIMEI));
  line(m.FactIOS(), a.get(key::kIOS));
  line(m.FactVerdict(), statedText(a.get(key::kVerdict), lang));
  line(m.FactBatteryHealth(), statedText(a.get(key::kBatteryHealth), lang));
  line(m.FactBatteryCycles(), statedText(a.get(key::kBatteryCycles), lang));
  for (const std::string& part : a.all(key::kPart)) line(m.FactPart(), statedText(part, lang));
  line(m.FactActivationLock(), statedText(a.get(key::kActivationLock), lang));
  line(m.FactManagement(), statedText(a.get(key::kManagement), lang));
  line(m.FactProgram(), a.get(key::kProgram));
  return out;
}

}  // namespace velkaro::attest
