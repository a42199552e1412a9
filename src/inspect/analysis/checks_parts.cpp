// The parts checks: the Face ID and Touch ID self tests, the parts against the factory record,
// and the parts' dates of manufacture against the device's.
#include <fmt/format.h>

#include <algorithm>

#include "inspect/analysis/analysis.h"
#include "inspect/analysis/manual.h"
#include "inspect/analysis/parts.h"
#include "inspect/record/id_mark.h"
#include "inspect/reference/part_names.h"
#include "locales/join.h"
#include "plistx/plist.h"
#include "services/errors.h"

namespace velkaro::inspect {
namespace {

using locales::joinAll;
using locales::Messages;

const plistx::Dictionary* record(const Analysis& a, const char* name) {
  auto it = a.raw.Parts.find(name);
  return it == a.raw.Parts.end() ? nullptr : &it->second;
}

const plistx::Value* in(const plistx::Dictionary* d, std::string_view key) {
  return d ? plistx::find(*d, key) : nullptr;
}

Check partCheck(const Analysis& a, std::string title) {
  return Check{.Category = a.m.CategoryParts(), .Title = std::move(title)};
}

// One row of the factory record: the part, its SysCfg tag, where its current serial comes from
// and whether both serials are cut at "+".
struct FactoryRow {
  std::string part;
  std::string_view tag;
  std::string current;
  bool cut;
};

std::vector<FactoryRow> factoryRows(const Analysis& a) {
  const auto* camera = record(a, "camera");
  const auto* product = record(a, "product");
  auto panel = partSerial(product, "raw-panel-serial-number");
  if (panel.empty()) panel = partSerial(record(a, "display"), "Panel_ID");
  return {
      {a.m.PartBattery(), "Batt", a.report.Battery ? a.report.Battery->Serial : "", false},
      {a.m.PartBackWide(), "BCMS", partSerial(camera, "BackCameraModuleSerialNumString"), false},
      {a.m.PartFront(), "FCMS", partSerial(camera, "FrontCameraModuleSerialNumString"), false},
      {a.m.PartDisplayPanel(), "LCM#", panel, true},
      {a.m.PartCoverGlass(), "MtSN", partSerial(product, "coverglass-serial-number"), true},
  };
}

bool unread(const Analysis& a, std::string_view tag) {
  const auto& tags = a.raw.SysCfgUnread;
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// A part whose factory serial lies outside the block that was handed out: the comparison is
// shown as not made, rather than left out as if the factory had recorded nothing.
void factoryUnreadRow(Analysis& a, std::string part, std::string_view tag, std::string current) {
  Check c = partCheck(a, a.m.CheckPartFactory(part));
  c.Read = Reading{.Value = markId(IdKind::PartSerial, current), .ID = true};
  c.Short = std::move(part);
  c.Detail = a.m.WithNote(a.m.FactoryUnread(), tag);
  a.add(std::move(c));
}

// The fingerprint sensor's factory serial: four little-endian words after a 4-byte header.
std::string fingerprintFactorySerial(const Bytes& b) {
  std::string out;
  for (int group = 0; group < 4; ++group)
    for (int i = 3; i >= 0; --i) out += fmt::format("{:02x}", b[4 + group * 4 + i]);
  return out;
}

void factoryUnreadCheck(Analysis& a, std::string detail) {
  Check c = partCheck(a, a.m.CheckFactoryRecord());
  c.Detail = std::move(detail);
  a.add(std::move(c));
}

}  // namespace

void faceID(Analysis& a) {
  const auto* pearl = record(a, "pearl");
  const auto selfTest = number(in(pearl, "PearlSelfTestResult"));
  const auto fdr = boolean(in(pearl, "FDRValidated"));
  Check c = partCheck(a, a.m.CheckFaceID());
  if (fdr && !*fdr) {
    c.Value = a.m.FaceIDFDRFailed();
    c.Status = Status::Warn;
    c.Detail = a.m.FaceIDFDRFailedDetail();
  } else if (selfTest && *selfTest == 0) {
    c.Value = a.m.ValuePassed();
    c.Status = Status::Pass;
    c.Detail = "ApplePearlSEPDriver PearlSelfTestResult = 0";
    if (fdr) c.Detail = a.m.JoinList(c.Detail, a.m.FaceIDFDRPassed());
  } else if (selfTest) {
    c.Value = a.m.FaceIDFailed(*selfTest);
    c.Status = Status::Info;
    c.Detail = a.m.FaceIDFailedDetail("ApplePearlSEPDriver PearlSelfTestResult", *selfTest);
  } else if (hasFaceID(a.productType)) {
    c.Detail = a.m.FaceIDUnread();
  } else {
    return;
  }
  a.add(std::move(c));
}

void touchID(Analysis& a) {
  const auto* mesa = record(a, "mesa");
  const auto* driver = record(a, "mesadriver");
  const auto* sensor = record(a, "touchid");
  const plistx::Value* selfTestValue = in(mesa, "MesaSelfTest");
  const auto selfTest = selfTestValue ? plistx::String(*selfTestValue) : std::nullopt;
  const auto source = text(in(driver, "MesaCalBlobSource"));
  const auto serial = partSerial(sensor, "SerialNumber");
  const std::string calibration = source == "FDR"   ? a.m.TouchIDCalibrationFDR()
                                  : !source.empty() ? "MesaCalBlobSource = " + source
                                                    : std::string();
  Check c = partCheck(a, a.m.CheckTouchID());
  if (selfTest && *selfTest == "OK") {
    c.Value = a.m.TouchIDSelfTestPassed();
    c.Status = Status::Pass;
    c.Detail = joinAll(a.m, &Messages::JoinSentences, {"MesaSelfTest = OK", calibration});
  } else if (selfTest) {
    c.Value = a.m.TouchIDSelfTestFailed(*selfTest);
    c.Status = Status::Warn;
    c.Detail = joinAll(a.m, &Messages::JoinSentences,
                       {a.m.TouchIDSelfTestFailedDetail(*selfTest), calibration});
  } else if (!serial.empty() && source == "FDR") {
    c.Value = a.m.TouchIDOnline();
    c.Status = Status::Pass;
    c.Detail = a.m.TouchIDOnlineDetail();
  } else if (sensor || driver) {
    std::vector<std::string> notes;
    if (serial.empty()) notes.push_back(a.m.TouchIDNoSerial());
    if (source != "FDR")
      notes.push_back(
          a.m.TouchIDCalibrationOther(source.empty() ? a.m.ValueNotReported() : source));
    c.Value = a.m.TouchIDFound();
    c.Status = Status::Info;
    c.Detail = joinAll(a.m, &Messages::JoinSentences,
                       {joinAll(a.m, &Messages::JoinList, notes), a.m.TouchIDUnsure()});
  } else if (hasTouchID(a.productType)) {
    if (a.raw.Parts.empty()) {
      c.Detail = a.m.PartsUnread();
    } else {
      c.Value = a.m.TouchIDMissing();
      c.Status = Status::Warn;
      c.Detail = a.m.TouchIDMissingDetail();
    }
  } else {
    return;
  }
  a.add(std::move(c));
}

void factory(Analysis& a) {
  if (a.raw.SysCfg) {
    for (auto& row : factoryRows(a)) {
      if (unread(a, row.tag)) {
        factoryUnreadRow(a, std::move(row.part), row.tag,
                         row.cut ? cutAtPlus(row.current) : row.current);
        continue;
      }
      auto factorySerial = a.v.sysText(row.tag);
      if (factorySerial.empty()) continue;
      auto current = row.current;
      if (row.cut) {
        factorySerial = cutAtPlus(factorySerial);
        current = cutAtPlus(current);
      }
      factoryCheck(a, a.m.CategoryParts(), std::move(row.part), factorySerial, current, true,
                   row.cut);
    }
    const auto current = partSerial(record(a, "touchid"), "SerialNumber");
    auto nsrn = a.raw.SysCfg->find("NSrN");
    if (unread(a, "NSrN")) {
      factoryUnreadRow(a, a.m.PartFingerprint(), "NSrN", current);
    } else if (nsrn != a.raw.SysCfg->end() && nsrn->second.size() == 20) {
      factoryCheck(a, a.m.CategoryParts(), a.m.PartFingerprint(),
                   fingerprintFactorySerial(nsrn->second), current, false, false);
    }
    return;
  }
  if (a.raw.SysCfgErr) {
    factoryUnreadCheck(a, a.m.WithNote(a.m.FactoryUnread(), a.raw.SysCfgErr->text()));
  } else if (a.raw.GestaltErr) {
    if (!is(*a.raw.GestaltErr, services::ErrGestaltDisabled))
      factoryUnreadCheck(a, a.m.WithNote(a.m.FactoryUnread(), a.raw.GestaltErr->text()));
  } else if (a.raw.Gestalt) {
    factoryUnreadCheck(a, a.m.FactoryUnread());
  }
}

void partDates(Analysis& a) {
  const auto device = deviceMade(a.mfg);
  if (!device) return;
  std::map<std::string, std::string> serials;
  if (const auto* camera = record(a, "camera"))
    for (const auto& [key, value] : *camera)
      if (cameraCode(key)) serials[cameraName(a.m, key)] = partSerial(camera, key);
  const auto* product = record(a, "product");
  serials[a.m.PartCoverGlass()] = cutAtPlus(partSerial(product, "coverglass-serial-number"));
  auto panel = partSerial(product, "raw-panel-serial-number");
  if (panel.empty()) panel = partSerial(record(a, "display"), "Panel_ID");
  serials[a.m.PartDisplayPanel()] = cutAtPlus(panel);

  const auto found = partsNewer(serials, a.mfg, a.now);
  Check c = partCheck(a, a.m.CheckPartDates());
  if (found.parts.empty()) {
    // With the factory record at hand its comparisons already speak for the parts.
    if (a.raw.SysCfg || found.dated == 0) return;
    c.Value = a.m.PartsNotNewer();
    c.Status = Status::Pass;
    c.Detail = a.m.PartsNotNewerDetail(found.dated, ymd(*device));
  } else {
    std::vector<std::string> listed;
    for (const auto& p : found.parts)
      listed.push_back(a.m.LabelValue(
          p.name, a.m.SerialWithDate(markId(IdKind::PartSerial, p.serial), ymd(p.made))));
    c.Value = a.m.PartsNewer(static_cast<std::int64_t>(found.parts.size()));
    c.Status = Status::Warn;
    c.Detail = a.m.JoinSentences(a.m.JoinSentences(a.m.DeviceMadeOn(ymd(*device)),
                                                   joinAll(a.m, &Messages::JoinList, listed)),
                                 a.m.PartsNewerDetail());
  }
  a.add(std::move(c));
}

}  // namespace velkaro::inspect
