#include "inspect/analysis/sections.h"

#include <fmt/format.h>

#include "devtable/current.h"
#include "inspect/analysis/identity.h"
#include "inspect/analysis/parts.h"
#include "inspect/record/format_value.h"
#include "inspect/record/id_mark.h"
#include "inspect/record/yes_no.h"
#include "inspect/reference/colors.h"
#include "plistx/plist.h"

namespace velkaro::inspect {
namespace {

constexpr std::string_view kDiskUsage = "com.apple.disk_usage";

// Two texts joined with a middle dot; an empty one is left out with its separator.
std::string dotted(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  return fmt::format("{} · {}", a, b);
}

std::string withoutPrefix(std::string s, std::string_view prefix) {
  if (s.starts_with(prefix)) s.erase(0, prefix.size());
  return s;
}

class SectionBuilder {
 public:
  explicit SectionBuilder(std::string title) { section.Title = std::move(title); }
  void add(std::string label, std::string value) {
    if (!trimmed(value).empty()) section.Fields.push_back({std::move(label), std::move(value)});
  }
  void into(std::vector<Section>& out) && {
    if (!section.Fields.empty()) out.push_back(std::move(section));
  }

 private:
  Section section;
};

std::string gigabytes(const Analysis& a, std::optional<std::int64_t> bytes) {
  return bytes ? a.m.ValueGB(static_cast<double>(*bytes) / 1e9) : std::string();
}

void hardware(const Analysis& a, std::vector<Section>& out) {
  const Summary& s = a.report.Summary;
  const devtable::Model& entry = devtable::Current().Model(a.productType);
  const auto colors = a.v.colors();
  SectionBuilder b(a.m.SectionHardware());
  b.add(a.m.FieldDeviceName(), s.DeviceName);
  b.add(a.m.FieldModel(), s.Marketing);
  b.add(a.m.FieldModelIdentifier(), s.ProductType);
  b.add(a.m.FieldBoardModel(), a.v.str("HardwareModel"));
  if (auto chip = a.v.num("ChipID"))
    b.add(a.m.FieldChip(), dotted(fmt::format("0x{:04X}", static_cast<std::uint64_t>(*chip)),
                                  a.v.str("HardwarePlatform")));
  b.add(a.m.FieldCPUArchitecture(), a.v.str("CPUArchitecture"));
  b.add(a.m.FieldProcessor(), dotted(entry.Chip.In(a.lang), entry.Frequency));
  b.add(a.m.FieldCPUCores(), entry.Cores);
  b.add(a.m.FieldScreen(), dotted(entry.ScreenSize.In(a.lang), entry.Resolution));
  b.add(a.m.FieldReleaseDate(), entry.ReleaseDate.In(a.lang));
  b.add(a.m.FieldColor(), colorText(a.lang, a.productType, colors.front, ColorSide::Front));
  b.add(a.m.FieldEnclosureColor(), colorText(a.lang, a.productType, colors.back, ColorSide::Back));
  std::string regulatory = a.v.platformStr({"regulatory-model-number"});
  if (regulatory.empty()) regulatory = a.v.sysText("RMd#");
  b.add(a.m.FieldRegulatoryModel(), std::move(regulatory));
  std::string storage = s.Capacity;
  if (auto total = a.v.domainNum(kDiskUsage, "TotalDiskCapacity"))
    storage = trimmed(a.m.WithNote(s.Capacity, gigabytes(a, total)));
  b.add(a.m.CheckStorage(), std::move(storage));
  b.add(a.m.FieldAvailable(), gigabytes(a, a.v.domainNum(kDiskUsage, "AmountDataAvailable")));
  std::move(b).into(out);
}

void identifiers(const Analysis& a, std::vector<Section>& out) {
  const Summary& s = a.report.Summary;
  SectionBuilder b(a.m.CategoryIdentity());
  b.add(a.m.CheckSerial(), markId(IdKind::Serial, s.Serial));
  b.add(a.m.FieldPartNumber(), s.ModelNumber);
  if (!a.modelNumber.empty()) b.add(a.m.CheckUnitType(), UnitKindOf(a.modelNumber, a.lang).text);
  b.add(a.m.CheckRegion(),
        s.Region != a.regionInfo ? a.m.ValueWithCode(s.Region, a.regionInfo) : s.Region);
  b.add(a.m.FieldManufactured(), made(a.raw, a.lang, a.now));
  b.add("UDID", markId(IdKind::Udid, a.v.str("UniqueDeviceID")));
  if (auto ecid = a.v.num("UniqueChipID"))
    b.add("ECID", markId(IdKind::Ecid, fmt::format("{:X}", static_cast<std::uint64_t>(*ecid))));
  b.add("IMEI", markId(IdKind::Imei, s.IMEI));
  b.add("IMEI 2", markId(IdKind::Imei, a.v.str("InternationalMobileEquipmentIdentity2")));
  b.add("MEID", markId(IdKind::Meid, a.v.str("MobileEquipmentIdentifier")));
  b.add(a.m.FieldBoardSerial(), markId(IdKind::Serial, a.v.str("MLBSerialNumber")));
  b.add(a.m.FieldWiFiAddress(), markId(IdKind::Address, a.v.str("WiFiAddress")));
  b.add(a.m.FieldBluetoothAddress(), markId(IdKind::Address, a.v.str("BluetoothAddress")));
  b.add(a.m.FieldCellularAddress(), markId(IdKind::Address, a.v.str("EthernetAddress")));
  std::move(b).into(out);
}

std::string jailbreakValue(const Analysis& a) {
  const std::string title = a.m.CheckJailbreak();
  for (auto c = a.report.Checks.rbegin(); c != a.report.Checks.rend(); ++c)
    if (c->Title == title) return c->Value;
  return {};
}

std::string yesNoOf(const Analysis& a, const plistx::Value* v) {
  const auto b = boolean(v);
  return yesNo(a.lang, b.value_or(false), b.has_value());
}

void system(const Analysis& a, std::vector<Section>& out) {
  SectionBuilder b(a.m.SectionSystem());
  b.add(a.m.FieldIOSVersion(), a.report.Summary.IOS);
  b.add(a.m.FieldBasebandVersion(), a.v.str("BasebandVersion"));
  b.add(a.m.FieldIBootVersion(), a.v.str("FirmwareVersion"));
  b.add(a.m.CheckActivation(), a.v.str("ActivationState"));
  b.add(a.m.CheckJailbreak(), jailbreakValue(a));
  b.add(a.m.FieldPasscode(), yesNoOf(a, a.v.root("PasswordProtected")));
  b.add(a.m.FieldEncryptedBackups(),
        yesNoOf(a, a.v.domain("com.apple.mobile.backup", "WillEncrypt")));
  b.add(a.m.FieldLanguage(), a.v.domainStr("com.apple.international", "Language"));
  b.add(a.m.FieldLocale(), a.v.domainStr("com.apple.international", "Locale"));
  b.add(a.m.FieldTimeZone(), a.v.str("TimeZone"));
  std::move(b).into(out);
}

// The baseband's serial is binary: shown in hexadecimal even when its bytes happen to be text.
std::string basebandSerial(const plistx::Value* v) {
  if (v == nullptr) return {};
  if (const auto* bytes = v->get<Bytes>()) {
    std::string hex;
    for (auto byte : *bytes) hex += fmt::format("{:02x}", byte);
    return hex;
  }
  return FormatValue(*v);
}

void cellular(const Analysis& a, std::vector<Section>& out) {
  SectionBuilder b(a.m.CategoryCellular());
  b.add(a.m.FieldCallCapability(), yesNoOf(a, a.v.root("TelephonyCapability")));
  b.add(a.m.FieldBasebandStatus(), a.v.str("BasebandStatus"));
  b.add(a.m.FieldBasebandSerial(),
        markId(IdKind::Serial, basebandSerial(a.v.root("BasebandSerialNumber"))));
  b.add(a.m.FieldSIMStatus(), withoutPrefix(a.v.str("SIMStatus"), "kCTSIMSupportSIMStatus"));
  b.add(a.m.FieldSIMTray(), withoutPrefix(a.v.str("SIMTrayStatus"), "kCTSIMSupportSIMTray"));
  std::move(b).into(out);
}

}  // namespace

std::vector<Section> buildSections(const Analysis& a, const std::optional<Battery>& battery) {
  std::vector<Section> out;
  hardware(a, out);
  identifiers(a, out);
  system(a, out);
  cellular(a, out);
  if (a.raw.inspected())
    if (auto parts = partsSection(a.lang, a.raw, battery, a.productType);
        parts && !parts->Fields.empty())
      out.push_back(std::move(*parts));
  return out;
}

}  // namespace velkaro::inspect
