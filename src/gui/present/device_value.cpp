#include "gui/present/device_value.h"

#include <re2/re2.h>
#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <charconv>
#include <memory>
#include <string>

#include "locales/messages.h"

namespace velkaro::gui::present {
namespace {

struct Word {
  std::string_view raw;
  std::string (*text)(const locales::Messages&);
};

// Device words by the field they stand in; anything else is shown as the phone sent it.
constexpr Word kActivation[] = {
    {"Activated", [](const locales::Messages& m) { return m.ActivationActivated(); }},
    {"Unactivated", [](const locales::Messages& m) { return m.ActivationUnactivated(); }},
    {"FactoryActivated", [](const locales::Messages& m) { return m.ActivationFactory(); }},
};
constexpr Word kBaseband[] = {
    {"BBInfoAvailable", [](const locales::Messages& m) { return m.DeviceValueAvailable(); }},
};
constexpr Word kSIM[] = {
    {"Ready", [](const locales::Messages& m) { return m.SimReady(); }},
    {"NotInserted", [](const locales::Messages& m) { return m.SimNotInserted(); }},
    {"PINLocked", [](const locales::Messages& m) { return m.SimPINLocked(); }},
};
constexpr Word kTray[] = {
    {"InsertedSIM", [](const locales::Messages& m) { return m.SimTrayWithSIM(); }},
    {"InsertedNoSIM", [](const locales::Messages& m) { return m.SimTrayEmpty(); }},
    {"NotSupported", [](const locales::Messages& m) { return m.SimTrayNone(); }},
};

template <std::size_t N>
ShownValue word(const Word (&words)[N], const locales::Messages& m, std::string_view value) {
  for (const Word& w : words)
    if (value == w.raw) return {w.text(m), std::string(value)};
  return {std::string(value), {}};
}

double number(std::string_view text) {
  double out = 0;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return out;
}

// "6.1 inches" wherever it stands, in the language's own number and unit.
std::string inches(const locales::Messages& m, std::string value) {
  static const RE2 pattern(R"re((\d+(?:\.\d+)?) inches)re");
  std::string size;
  if (!RE2::PartialMatch(value, pattern, &size)) return value;
  RE2::Replace(&value, pattern, m.ValueInches(number(size)));
  return value;
}

// "3.46GHz" wherever it stands, likewise.
std::string gigahertz(const locales::Messages& m, std::string value) {
  static const RE2 pattern(R"re((\d+(?:\.\d+)?) ?GHz)re");
  std::string rate;
  if (!RE2::PartialMatch(value, pattern, &rate)) return value;
  RE2::Replace(&value, pattern, m.ValueGHz(number(rate)));
  return value;
}

}  // namespace

std::string tableDate(std::string_view lang, std::string_view monthDayYear) {
  int month = 0, day = 0, year = 0;
  static const RE2 pattern(R"re((\d{1,2})/(\d{1,2})/(\d{4}))re");
  if (!RE2::FullMatch(monthDayYear, pattern, &month, &day, &year)) return {};
  if (month < 1 || month > 12 || day < 1 || day > 31) return {};
  // ICU writes dates in each language's usual form; a hand-made pattern would miss its order and
  // month names.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale = icu::Locale::forLanguageTag(std::string(lang), status);
  if (U_FAILURE(status)) return {};
  std::unique_ptr<icu::DateFormat> format(
      icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, locale));
  if (!format) return {};
  format->setTimeZone(*icu::TimeZone::getGMT());
  icu::GregorianCalendar calendar(*icu::TimeZone::getGMT(), locale, status);
  calendar.set(year, month - 1, day, 12, 0, 0);
  const UDate when = calendar.getTime(status);
  if (U_FAILURE(status)) return {};
  icu::UnicodeString text;
  format->format(when, text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

ShownValue deviceValue(std::string_view lang, std::string_view label, std::string_view value) {
  const auto m = locales::In(lang);
  if (label == m.CheckActivation()) return word(kActivation, m, value);
  if (label == m.FieldBasebandStatus()) return word(kBaseband, m, value);
  if (label == m.FieldSIMStatus()) return word(kSIM, m, value);
  if (label == m.FieldSIMTray()) return word(kTray, m, value);
  if (label == m.FieldReleaseDate()) {
    std::string date = tableDate(lang, value);
    return {date.empty() ? std::string(value) : std::move(date), {}};
  }
  if (label == m.FieldScreen()) return {inches(m, std::string(value)), {}};
  if (label == m.FieldProcessor()) return {gigahertz(m, std::string(value)), {}};
  return {std::string(value), {}};
}

}  // namespace velkaro::gui::present
