// The identity checks: each identifier compared across the places the device reports it, the
// serial's date of manufacture, the network addresses against the factory record, and the IMEIs.
#include <algorithm>
#include <cctype>
#include <vector>

#include "inspect/analysis/analysis.h"
#include "inspect/analysis/identity.h"
#include "inspect/record/id_mark.h"
#include "inspect/reference/part_names.h"
#include "locales/join.h"
#include "plistx/utf.h"

namespace velkaro::inspect {
namespace {

// One source of an identifier in a comparison.
struct src {
  std::string name;
  std::string val;
};

constexpr std::string_view kLockdown = "lockdown";
constexpr std::string_view kSysCfg = "SysCfg";

// The same identifier from several places: consistent when every kept source agrees with the
// first, ignoring case. None when fewer than two sources have a value. The values of an
// identifier (`kind`) are marked wherever they are quoted.
std::optional<Check> compare(const Analysis& a, std::string title, std::optional<IdKind> kind,
                             const std::vector<src>& sources) {
  const auto quote = [&](const std::string& value) { return kind ? markId(*kind, value) : value; };
  std::vector<const src*> kept;
  for (const src& s : sources)
    if (!s.val.empty()) kept.push_back(&s);
  if (kept.size() < 2) return std::nullopt;
  const bool agree = std::all_of(
      kept.begin(), kept.end(), [&](const src* s) { return equalFold(s->val, kept.front()->val); });
  std::vector<std::string> listed;
  for (const src* s : kept) listed.push_back(s->name + "=" + quote(s->val));
  const auto list = locales::joinAll(a.m, &locales::Messages::JoinList, listed);
  Check c{.Category = a.m.CategoryIdentity(), .Title = std::move(title)};
  if (agree) {
    c.Value = a.m.ValueConsistent();
    c.Status = Status::Pass;
    c.Detail = list;
  } else {
    c.Value = a.m.ValueInconsistent();
    c.Status = Status::Fail;
    c.Detail = a.m.JoinSentences(list, a.m.SourcesDisagree());
  }
  if (kept.front()->name == kLockdown) {
    c.Read = Reading{.Value = quote(kept.front()->val), .ID = kind.has_value()};
    if (sources.back().name == kSysCfg && !sources.back().val.empty())
      c.Factory = Reading{.Value = quote(sources.back().val), .ID = kind.has_value()};
  }
  return c;
}

// Both halves or nothing: a model number without its region code is not a part number.
std::string both(const std::string& x, const std::string& y) {
  return x.empty() || y.empty() ? std::string() : x + y;
}

void serial(Analysis& a) {
  const std::string& serial = a.report.Summary.Serial;
  Check c{.Category = a.m.CategoryIdentity(), .Title = a.m.CheckSerial()};
  if (!serial.empty()) c.Value = markId(IdKind::Serial, serial);
  // Characters, not bytes: a non-ASCII character must not move a serial into another format.
  const std::size_t length = plistx::splitCodePoints(serial).size();
  switch (length) {
    case 0:
      c.Detail = a.m.KeyNotRead("SerialNumber");
      break;
    case 12:
      a.mfg = DecodeSerial(serial, a.known ? a.model.Year : 0, a.now);
      if (a.mfg) {
        c.Status = Status::Pass;
        c.Detail = a.m.SerialLegacy12(a.mfg->Text(a.lang));
      } else {
        c.Status = Status::Warn;
        c.Detail = a.m.SerialLegacy12Bad();
      }
      break;
    case 10:
      c.Status = Status::Pass;
      c.Detail = a.m.SerialRandom();
      break;
    case 11:
      c.Status = Status::Pass;
      c.Detail = a.m.SerialLegacy11();
      break;
    default:
      c.Status = Status::Warn;
      c.Detail = a.m.SerialOddLength(static_cast<std::int64_t>(length));
  }
  // The comparison of sources is part of the serial check rather than a check of its own.
  auto cmp = compare(
      a, c.Title, IdKind::Serial,
      {{std::string(kLockdown), serial},
       {a.m.SourceDeviceTree(), a.v.platformStr({"IOPlatformSerialNumber", "serial-number"})},
       {"MobileGestalt", a.v.gestaltStr("SerialNumber")},
       {std::string(kSysCfg), a.v.sysText("SrNm")}});
  if (cmp) {
    c.Factory = cmp->Factory;
    c.Read = Reading{.Value = markId(IdKind::Serial, serial), .ID = true};
    c.Detail = locales::joinAll(a.m, &locales::Messages::JoinSentences, {c.Detail, cmp->Detail});
    if (severity(cmp->Status) > severity(c.Status)) {
      c.Value = cmp->Value;
      c.Status = cmp->Status;
    }
  }
  a.add(std::move(c));
}

void partNumber(Analysis& a) {
  auto c =
      compare(a, a.m.FieldPartNumber(), std::nullopt,
              {{std::string(kLockdown), both(a.modelNumber, a.regionInfo)},
               {a.m.SourceDeviceTree(),
                both(a.v.platformStr({"model-number"}), a.v.platformStr({"region-info"}))},
               {"MobileGestalt", both(a.v.gestaltStr("ModelNumber"), a.v.gestaltStr("RegionInfo"))},
               {std::string(kSysCfg), both(a.v.sysText("Mod#"), a.v.sysText("Regn"))}});
  if (c) a.add(std::move(*c));
}

void boardSerial(Analysis& a) {
  if (a.v.root("MLBSerialNumber") == nullptr) return;
  auto c = compare(a, a.m.FieldBoardSerial(), IdKind::Serial,
                   {{std::string(kLockdown), a.v.str("MLBSerialNumber")},
                    {a.m.SourceDeviceTree(), a.v.platformStr({"mlb-serial-number"})},
                    {std::string(kSysCfg), a.v.sysText("MLB#")}});
  if (c) a.add(std::move(*c));
}

void imei(Analysis& a, std::string title, const std::string& value) {
  Check c{.Category = a.m.CategoryIdentity(),
          .Title = std::move(title),
          .Value = markId(IdKind::Imei, value)};
  if (value.empty()) {
    c.Status = Status::Warn;
    c.Detail = a.m.ImeiMissing();
  } else if (const std::size_t length = plistx::splitCodePoints(value).size(); length != 15) {
    c.Status = Status::Fail;
    c.Detail = a.m.ImeiLength(static_cast<std::int64_t>(length));
  } else if (LuhnValid(value)) {
    c.Status = Status::Pass;
    c.Detail = a.m.ImeiLuhnPassed();
  } else {
    c.Status = Status::Fail;
    c.Detail = a.m.ImeiLuhnFailed();
  }
  a.add(std::move(c));
}

}  // namespace

void addresses(Analysis& a) {
  struct Pair {
    std::string title;
    std::string_view key;
    std::string_view tag;
  };
  const Pair pairs[] = {{a.m.FieldWiFiAddress(), "WiFiAddress", "WMac"},
                        {a.m.FieldBluetoothAddress(), "BluetoothAddress", "BMac"},
                        {a.m.FieldCellularAddress(), "EthernetAddress", "EMac"}};
  for (const Pair& p : pairs) {
    const auto now = a.v.str(p.key);
    const auto factory = a.v.sysMAC(p.tag);
    if (now.empty() || factory.empty()) continue;
    Check c{.Category = a.m.CategoryIdentity(),
            .Title = p.title,
            .Value = a.m.ValueConsistent(),
            .Status = Status::Pass,
            .Factory = Reading{.Value = markId(IdKind::Address, factory), .ID = true},
            .Read = Reading{.Value = markId(IdKind::Address, now), .ID = true}};
    if (!equalFold(now, factory)) {
      c.Value = a.m.ValueInconsistent();
      c.Status = Status::Warn;
      c.Detail = a.m.JoinSentences(a.m.FactoryValues(c.Factory.Value, c.Read.Value),
                                   a.m.AddressMismatchDetail());
    }
    a.add(std::move(c));
  }
}

void identity(Analysis& a) {
  serial(a);
  partNumber(a);
  boardSerial(a);
  addresses(a);
  if (!a.telephony) return;
  imei(a, "IMEI", a.report.Summary.IMEI);
  if (a.v.root("InternationalMobileEquipmentIdentity2") != nullptr)
    imei(a, "IMEI 2", a.v.str("InternationalMobileEquipmentIdentity2"));
}

}  // namespace velkaro::inspect
