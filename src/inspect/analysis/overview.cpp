#include "inspect/analysis/overview.h"

#include "inspect/analysis/analysis.h"
#include "inspect/analysis/find_my.h"
#include "inspect/analysis/parts.h"
#include "inspect/analysis/sections.h"
#include "inspect/record/id_mark.h"

namespace velkaro::inspect {
namespace {

std::string activationState(const Analysis& a) {
  const std::string state = a.v.str("ActivationState");
  if (state == "Activated") return a.m.ActivationActivated();
  if (state == "Unactivated") return a.m.ActivationUnactivated();
  if (state == "FactoryActivated") return a.m.ActivationFactory();
  return state;
}

std::string findMy(const Analysis& a) {
  const FindMyState state = findMyState(a.raw, a.lang);
  if (!state.known) return {};
  return state.on ? a.m.FindMyOn() : a.m.ValueOff();
}

}  // namespace

Overview Describe(const RawData& raw, TimePoint now, std::string_view lang) {
  Analysis a(raw, now, lang);
  summary(a);
  if (raw.inspected()) jailbreakCheck(a);
  Overview o;
  o.Lang = a.lang;
  o.Summary = a.report.Summary;
  o.Battery = parseBattery(raw);
  o.Sections = buildSections(a, o.Battery);
  o.StorageTotal = a.v.domainNum("com.apple.disk_usage", "TotalDiskCapacity").value_or(0);
  o.StorageFree = a.v.domainNum("com.apple.disk_usage", "AmountDataAvailable").value_or(0);
  o.Storage = parseStorage(lang, raw);
  o.ICloud = parseICloud(lang, raw);
  // Named only after the sections were built, so that they read the battery as the record has it.
  if (o.Battery) o.Battery->identify(lang, now);
  const Summary& s = o.Summary;
  o.Fields = {
      {a.m.FieldIOSVersion(), s.IOS},
      {a.m.CheckSerial(), markId(IdKind::Serial, s.Serial)},
      {"IMEI", markId(IdKind::Imei, s.IMEI)},
      {"IMEI 2", markId(IdKind::Imei, a.v.str("InternationalMobileEquipmentIdentity2"))},
      {a.m.FieldModelIdentifier(), s.ProductType},
      {a.m.FieldPartNumber(), s.ModelNumber},
      {a.m.CheckRegion(), s.Region},
      {a.m.CheckActivation(), activationState(a)},
      {a.m.CheckFindMy(), findMy(a)},
      {a.m.FieldManufactured(), made(raw, lang, now)},
  };
  return o;
}

}  // namespace velkaro::inspect
