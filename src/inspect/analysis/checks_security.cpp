// The security checks: activation, Activation Lock, supervision, device management and profiles,
// jailbreak signs and system flags.
#include <array>
#include <utility>

#include "inspect/analysis/analysis.h"
#include "inspect/analysis/find_my.h"
#include "locales/join.h"
#include "plistx/plist.h"

namespace velkaro::inspect {
namespace {

using locales::joinAll;
using locales::joinFirst;
using locales::Messages;

// A check names at most this many profiles or tools and counts the rest: a phone may list any
// number of them.
constexpr std::size_t kNamesListed = 10;

Check secure(const Analysis& a, std::string title) {
  return Check{.Category = a.m.CategorySecurity(), .Title = std::move(title)};
}

const plistx::Value* nvram(const Analysis& a, std::string_view key) {
  const plistx::Value* v = a.v.root("NonVolatileRAM");
  const plistx::Dictionary* d = v ? plistx::Dict(*v) : nullptr;
  return d ? plistx::find(*d, key) : nullptr;
}

void activation(Analysis& a) {
  Check c = secure(a, a.m.CheckActivation());
  const auto state = a.v.str("ActivationState");
  if (state == "Activated") {
    c.Value = a.m.ActivationActivated();
    c.Status = Status::Pass;
  } else if (state == "Unactivated") {
    c.Value = a.m.ActivationUnactivated();
    c.Status = Status::Info;
    c.Detail = a.m.ActivationUnactivatedDetail();
  } else if (state == "FactoryActivated") {
    c.Value = a.m.ActivationFactory();
    c.Status = Status::Warn;
    c.Detail = a.m.ActivationFactoryDetail();
  } else if (!state.empty()) {
    c.Value = state;
    c.Status = Status::Warn;
    c.Detail = a.m.ActivationOtherDetail();
  }
  a.add(std::move(c));
}

void findMy(Analysis& a) {
  Check c = secure(a, a.m.CheckFindMy());
  const auto state = findMyState(a.raw, a.lang);
  if (!state.known) {
    c.Detail = a.m.FindMyUnknown();
  } else if (state.on) {
    c.Value = a.m.FindMyOn();
    c.Status = Status::Warn;
    c.Detail = joinAll(a.m, &Messages::JoinSentences, {state.note, a.m.FindMyOnDetail()});
  } else {
    c.Value = a.m.ValueOff();
    c.Status = Status::Pass;
    c.Detail = state.note;
  }
  a.add(std::move(c));
}

const plistx::Dictionary* cloud(const Analysis& a) {
  if (!a.raw.MC || !a.raw.MC->Cloud) return nullptr;
  return &*a.raw.MC->Cloud;
}

void supervision(Analysis& a) {
  auto supervised = boolean(a.v.domain("com.apple.mobile.chaperone", "DeviceIsChaperoned"));
  if (const auto* c = cloud(a)) {
    // A cloud configuration that says "not supervised" may simply be stale; only a yes counts
    // over what the device itself says.
    auto fromCloud = boolean(plistx::find(*c, "IsSupervised"));
    if (fromCloud && (*fromCloud || !supervised)) supervised = fromCloud;
  }
  Check c = secure(a, a.m.CheckSupervision());
  if (supervised && *supervised) {
    c.Value = a.m.Supervised();
    c.Status = Status::Warn;
    c.Detail = a.m.SupervisedDetail();
  } else if (supervised) {
    c.Value = a.m.NotSupervised();
    c.Status = Status::Pass;
  }
  a.add(std::move(c));
}

void management(Analysis& a) {
  Check mdm = secure(a, a.m.CheckMDM());
  if (!a.raw.MC) {
    mdm.Detail = a.m.ProfilesUnread();
    a.add(std::move(mdm));
    return;
  }
  std::string org;
  bool enrolled = false;
  if (const auto* c = cloud(a)) {
    if (const auto* name = plistx::find(*c, "OrganizationName"))
      if (const auto* s = name->get<std::string>()) org = *s;
    const auto* url = plistx::find(*c, "ConfigurationURL");
    const bool hasURL = url && url->get<std::string>() && !url->get<std::string>()->empty();
    enrolled = !org.empty() || hasURL ||
               boolean(plistx::find(*c, "IsMDMUnremovable")).value_or(false) ||
               boolean(plistx::find(*c, "IsMandatory")).value_or(false);
  }
  const auto& profiles = a.raw.MC->Profiles;
  const services::Profile* firstMDM = nullptr;
  for (const auto& p : profiles) {
    a.report.Profiles.push_back({p.Identifier, p.DisplayName, p.Organization, p.IsMDM});
    if (p.IsMDM && firstMDM == nullptr) firstMDM = &p;
  }
  if (enrolled) {
    mdm.Value = a.m.MdmEnrolled() + (org.empty() ? "" : " · " + org);
    mdm.Status = Status::Fail;
    mdm.Detail = a.m.MdmEnrolledDetail();
  } else if (firstMDM) {
    mdm.Value = a.m.MdmProfile(firstMDM->DisplayName) +
                (firstMDM->Organization.empty() ? "" : " · " + firstMDM->Organization);
    mdm.Status = Status::Warn;
    mdm.Detail = a.m.MdmProfileDetail();
  } else {
    mdm.Value = a.m.ValueNotFound();
    mdm.Status = Status::Pass;
  }
  a.add(std::move(mdm));

  Check list = secure(a, a.m.CheckProfiles());
  if (profiles.empty()) {
    list.Value = a.m.ValueNone();
    list.Status = Status::Pass;
  } else {
    std::vector<std::string> names;
    for (const auto& p : profiles)
      names.push_back(p.DisplayName.empty() ? p.Identifier : p.DisplayName);
    list.Value = a.m.ProfileCount(static_cast<std::int64_t>(profiles.size()));
    list.Status = Status::Info;
    list.Detail = joinFirst(a.m, &Messages::JoinEnumeration, names, kNamesListed);
  }
  a.add(std::move(list));
}

// Bundle identifiers of jailbreak and system modification tools, with the tools' names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kJailbreakApps = {{
    {"com.saurik.Cydia", "Cydia"},
    {"org.coolstar.SileoStore", "Sileo"},
    {"org.coolstar.sileo", "Sileo"},
    {"xyz.willy.Zebra", "Zebra"},
    {"me.apptapp.installer", "Installer"},
    {"com.opa334.TrollStore", "TrollStore"},
    {"com.opa334.Dopamine", "Dopamine"},
    {"com.tigisoftware.Filza", "Filza"},
    {"science.xnu.undecimus", "unc0ver"},
    {"com.electrateam.chimera", "Chimera"},
    {"org.coolstar.electra1141", "Electra"},
    {"org.coolstar.odyssey", "Odyssey"},
    {"kjc.loader", "checkra1n Loader"},
    {"com.samiiau.loader", "palera1n Loader"},
}};

std::string_view jailbreakTool(std::string_view bundleID) {
  for (const auto& [id, name] : kJailbreakApps)
    if (id == bundleID) return name;
  return {};
}

void jailbreak(Analysis& a) {
  a.report.AppCount = static_cast<std::int64_t>(a.raw.Apps.size());
  std::vector<std::string> tools;
  for (const auto& app : a.raw.Apps) {
    const auto tool = jailbreakTool(app.BundleID);
    if (tool.empty()) continue;
    a.report.Apps.push_back(
        {app.BundleID, app.Name, app.Version, app.Type, a.m.JailbreakApp(tool)});
    tools.emplace_back(tool);
  }
  const bool afc2 = a.raw.AFC2.value_or(false);
  Check c = secure(a, a.m.CheckJailbreak());
  if (afc2 || !tools.empty()) {
    c.Value = a.m.JailbreakFound();
    c.Status = Status::Fail;
    c.Detail = joinAll(a.m, &Messages::JoinClauses,
                       {afc2 ? a.m.JailbreakAFC2() : std::string(),
                        tools.empty() ? std::string()
                                      : a.m.JailbreakApps(joinFirst(a.m, &Messages::JoinEnumeration,
                                                                    tools, kNamesListed))});
  } else {
    const bool appsRead = !a.raw.AppsErr.has_value();
    const bool afc2Known = a.raw.AFC2.has_value();
    if (appsRead && afc2Known) {
      c.Value = a.m.ValueNotFound();
      c.Status = Status::Pass;
      c.Detail = a.m.JailbreakNone();
    } else if (appsRead) {
      c.Value = a.m.ValueNotFoundIncomplete();
      c.Detail = a.m.JailbreakNoAFC2();
    } else if (afc2Known) {
      c.Value = a.m.ValueNotFoundIncomplete();
      c.Detail = a.m.JailbreakNoApps();
    } else {
      c.Detail = a.m.JailbreakUnread();
    }
  }
  a.add(std::move(c));
}

void systemFlags(Analysis& a) {
  if (boolean(a.v.domain("com.apple.security.mac.amfi", "DeveloperModeStatus")).value_or(false)) {
    Check c = secure(a, a.m.CheckDeveloperMode());
    c.Value = a.m.ValueOn();
    c.Status = Status::Info;
    c.Detail = a.m.DeveloperModeDetail();
    a.add(std::move(c));
  }
  if (boolean(a.v.root("BrickState")).value_or(false)) {
    Check c = secure(a, a.m.CheckBrickState());
    c.Value = "BrickState";
    c.Status = Status::Warn;
    c.Detail = a.m.BrickStateDetail();
    a.add(std::move(c));
  }
  const auto bootArgs = text(nvram(a, "boot-args"));
  if (!trimmed(bootArgs).empty()) {
    Check c = secure(a, a.m.CheckBootArgs());
    c.Value = bootArgs;
    c.Status = Status::Warn;
    c.Detail = a.m.BootArgsDetail();
    a.add(std::move(c));
  }
}

}  // namespace

void jailbreakCheck(Analysis& a) { jailbreak(a); }

void security(Analysis& a) {
  activation(a);
  findMy(a);
  supervision(a);
  management(a);
  jailbreak(a);
  systemFlags(a);
}

}  // namespace velkaro::inspect
