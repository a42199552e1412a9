#include "inspect/analysis/parts.h"

#include <fmt/format.h>
#include <re2/re2.h>

#include "inspect/analysis/accessors.h"
#include "inspect/analysis/analysis.h"
#include "inspect/analysis/manual.h"
#include "inspect/record/id_mark.h"
#include "inspect/reference/part_names.h"
#include "inspect/reference/serial_date.h"
#include "plistx/plist.h"

namespace velkaro::inspect {

std::string partSerial(const plistx::Dictionary* record, std::string_view key) {
  if (record == nullptr) return {};
  const plistx::Value* v = plistx::find(*record, key);
  if (v == nullptr) return {};
  std::string serial;
  if (auto t = plistx::String(*v)) {
    serial = trimmed(*t);
  } else if (const auto* b = v->get<Bytes>()) {
    for (auto byte : *b) serial += fmt::format("{:02x}", byte);
  }
  // Parts without a programmed serial report filler instead of nothing.
  static const RE2 kPlaceholder("^(?:[Xx]+|0+|[Ff]+)$");
  if (RE2::FullMatch(serial, kPlaceholder)) return {};
  return serial;
}

std::string made(const RawData& raw, std::string_view lang, TimePoint now) {
  Values v(raw);
  const auto productType = v.str("ProductType");
  const auto model = LookupModel(productType, lang);
  const auto date = DecodeSerial(v.str("SerialNumber"), model ? model->Year : 0, now);
  return date ? date->Text(lang) : std::string();
}

void factoryCheck(Analysis& a, std::string category, std::string part,
                  const std::string& factorySerial, const std::string& currentSerial, bool dated,
                  bool screen) {
  auto reading = [&](const std::string& serial) {
    Reading r{.Value = markId(IdKind::PartSerial, serial), .ID = true};
    if (dated && !serial.empty())
      if (auto d = PartDate(serial, a.now)) r.Date = ymd(*d);
    return r;
  };
  Check c{.Category = std::move(category),
          .Title = a.m.CheckPartFactory(part),
          .Factory = reading(factorySerial),
          .Read = reading(currentSerial),
          .Short = std::move(part)};
  auto withDate = [&](const Reading& r) {
    return r.Date.empty() ? r.Value : a.m.SerialWithDate(r.Value, r.Date);
  };
  if (currentSerial.empty()) {
    c.Detail = a.m.FactoryCurrentUnread(withDate(c.Factory));
  } else if (equalFold(factorySerial, currentSerial)) {
    c.Value = a.m.ValueConsistent();
    c.Status = screen ? Status::Info : Status::Pass;
    c.Detail =
        a.m.JoinSentences(a.m.FactorySame(withDate(c.Read)),
                          screen ? a.m.FactoryScreenMatchDetail() : a.m.FactoryMatchDetail());
  } else {
    c.Value = a.m.ValueInconsistent();
    c.Status = Status::Warn;
    c.Detail = a.m.JoinSentences(a.m.FactoryValues(withDate(c.Factory), withDate(c.Read)),
                                 a.m.FactoryMismatchDetail());
  }
  a.add(std::move(c));
}

std::optional<Section> partsSection(std::string_view lang, const RawData& raw,
                                    const std::optional<Battery>& battery,
                                    std::string_view productType) {
  const auto m = locales::In(lang);
  const auto record = [&](const char* name) -> const plistx::Dictionary* {
    auto it = raw.Parts.find(name);
    return it == raw.Parts.end() ? nullptr : &it->second;
  };
  Section s{.Title = m.SectionParts(), .Note = m.PartsNote()};
  auto row = [&](std::string label, std::string serial) {
    if (!serial.empty()) s.Fields.push_back({std::move(label), markId(IdKind::PartSerial, serial)});
  };
  if (const auto* camera = record("camera")) {
    const bool faceID = hasFaceID(productType);
    for (const auto& [key, value] : *camera) {
      auto code = cameraCode(key);
      if (!code) continue;
      if (code->starts_with("FrontIR") && !faceID) continue;
      row(cameraName(m, key), partSerial(camera, key));
    }
  }
  const auto* product = record("product");
  row(m.PartCoverGlass(), cutAtPlus(partSerial(product, "coverglass-serial-number")));
  auto panel = partSerial(product, "raw-panel-serial-number");
  if (panel.empty()) panel = partSerial(record("display"), "Panel_ID");
  row(m.PartPanel(), panel);
  row(m.PartAmbientLight(), partSerial(product, "ambient-light-sensor-serial-num"));
  row(m.PartBackGlass(), partSerial(product, "backglass-compass-serial-number"));
  row("nova-serial-num", partSerial(product, "nova-serial-num"));
  if (const auto* touch = record("touch")) {
    if (const auto* id = plistx::find(*touch, "Multitouch ID")) {
      if (const auto* u = id->get<std::uint64_t>())
        row(m.PartTouch(), fmt::format("{}", *u));
      else if (auto n = number(id))
        row(m.PartTouch(), fmt::format("{}", static_cast<std::uint64_t>(*n)));
    }
  }
  row(m.PartFingerprint(), partSerial(record("touchid"), "SerialNumber"));
  row(m.PartStorage(), partSerial(record("storage"), "Serial Number"));
  if (battery) row(m.CategoryBattery(), battery->Serial);
  if (s.Fields.empty()) return std::nullopt;
  return s;
}

}  // namespace velkaro::inspect
