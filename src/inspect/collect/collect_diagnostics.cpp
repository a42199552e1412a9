#include "inspect/collect/collect_diagnostics.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "services/errors.h"
#include "syscfg/parse.h"

namespace velkaro::inspect {
namespace {

// A hardware part is found either by its registry entry name or by the first of its classes
// that answers; cameras and displays changed class names across generations.
struct PartQuery {
  std::string_view name;
  std::string_view entryName;
  std::vector<std::string_view> classes;
};

const std::vector<PartQuery>& partTable() {
  static const std::vector<PartQuery> parts = {
      {"camera",
       "",
       {"AppleH16CamIn", "AppleH15CamIn", "AppleH14CamIn", "AppleH13CamIn", "AppleH12CamIn",
        "AppleH11CamIn", "AppleH10CamIn", "AppleH9CamIn"}},
      {"pearl", "", {"ApplePearlSEPDriver"}},
      {"touchid", "", {"AppleBiometricSensor"}},
      {"mesadriver", "", {"AppleMesaSEPDriver"}},
      {"mesa", "mesa", {}},
      {"display", "", {"AppleCLCD", "AppleCLCD2", "IOMobileFramebuffer"}},
      {"touch", "", {"AppleMultitouchDevice"}},
      {"storage",
       "",
       {"AppleANS3NVMeController", "AppleANS2NVMeController", "AppleEmbeddedNVMeController"}},
      {"product", "product", {}},
  };
  return parts;
}

const std::vector<std::string> kGestaltKeys = {
    "ArtworkDeviceProductDescription",
    "HWModelStr",
    "SerialNumber",
    "ModelNumber",
    "RegionInfo",
    "DeviceColor",
    "DeviceEnclosureColor",
    "ReleaseType",
    "ProductionSOC",
    "SysCfg",
};

// An answer with properties; an empty one means the registry has no such entry.
std::optional<plistx::Dictionary> found(Result<plistx::Dictionary> answer) {
  if (!answer || answer->empty()) return std::nullopt;
  return std::move(*answer);
}

}  // namespace

Result<void> readBattery(services::DiagnosticsClient& diag, RawData& record, ReplyBudget& budget) {
  // Recent systems answer the power-source class with an empty dictionary, so an empty answer
  // must lead on to the gauge's entry like a failed one, or every battery figure is lost.
  std::optional<Error> firstErr;
  for (auto [name, cls] : {std::pair<std::string_view, std::string_view>{"", "IOPMPowerSource"},
                           {"AppleSmartBattery", ""}}) {
    auto answer = diag.IORegistry("", name, cls);
    if (!answer && !firstErr) firstErr = answer.error();
    if (auto props = found(std::move(answer))) {
      VK_TRY(budget.keep(*props));
      record.BatteryReg = std::move(*props);
      return {};
    }
  }
  // Two empty answers: a device without a battery entry, which is no failure.
  if (firstErr) record.Errors.push_back({StepReadBattery, "", *firstErr});
  return {};
}

Result<void> readParts(services::DiagnosticsClient& diag, RawData& record, ReplyBudget& budget,
                       const std::vector<std::string>& wanted) {
  for (const PartQuery& part : partTable()) {
    if (!wanted.empty() && std::ranges::find(wanted, part.name) == wanted.end()) continue;
    std::optional<plistx::Dictionary> props;
    if (!part.entryName.empty()) {
      props = found(diag.IORegistry("", part.entryName, ""));
    } else {
      for (std::string_view cls : part.classes)
        if ((props = found(diag.IORegistry("", "", cls)))) break;
    }
    if (!props) continue;
    VK_TRY(budget.keep(*props));
    record.Parts[std::string(part.name)] = std::move(*props);
  }
  return {};
}

void readSysCfg(RawData& record) {
  if (!record.Gestalt) return;
  auto it = record.Gestalt->find("SysCfg");
  if (it == record.Gestalt->end()) return;
  const auto* bytes = it->second.get<Bytes>();
  if (!bytes) return;
  const Bytes block = *bytes;
  record.Gestalt->erase(it);
  auto parsed = syscfg::Parse(block);
  if (!parsed) {
    record.SysCfgErr = parsed.error();
    return;
  }
  record.SysCfg = std::move(parsed->values);
  record.SysCfgUnread = std::move(parsed->unread);
}

void readDiagnostics(Session& session, RawData& record, bool full) {
  auto stage = session.perform([&](lockdown::Client& c) -> Result<void> {
    VK_ASSIGN_OR_RETURN(services::DiagnosticsClient diag, services::OpenDiagnostics(c));
    ReplyBudget& budget = session.budget();
    VK_TRY(readBattery(diag, record, budget));
    if (!full) {
      VK_TRY(readParts(diag, record, budget, {"storage"}));
      (void)diag.Close();
      return {};
    }
    if (auto platform = diag.IORegistry("", "", "IOPlatformExpertDevice")) {
      VK_TRY(budget.keep(*platform));
      record.PlatformReg = std::move(*platform);
    }
    if (auto all = diag.All()) {
      VK_TRY(budget.keep(*all));
      record.DiagAll = std::move(*all);
    }
    VK_TRY(readParts(diag, record, budget));
    auto gestalt = diag.MobileGestalt(kGestaltKeys);
    if (gestalt) {
      VK_TRY(budget.keep(*gestalt));
      record.Gestalt = std::move(*gestalt);
    } else {
      record.GestaltErr = gestalt.error();
    }
    readSysCfg(record);
    (void)diag.Close();
    return {};
  });
  // Answers past the run's budget end the stage after the relay started; what came before stays.
  if (!stage)
    record.Errors.push_back(
        {as<services::TooLarge>(stage.error()) ? StepDiagnostics : StepStartDiagnostics, "",
         stage.error()});
}

}  // namespace velkaro::inspect
