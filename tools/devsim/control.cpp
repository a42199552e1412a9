#include "devsim/control.h"

#include <fmt/format.h>

#include <charconv>
#include <sstream>
#include <vector>

#include "devsim/pairing_script.h"

namespace velkaro::devsim {
namespace {

std::vector<std::string> words(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The DeviceID that `args` (a DeviceID, or a UDID and usb|wifi) name.
Result<std::int64_t> linkOf(const Simulator& sim, const std::vector<std::string>& args) {
  std::int64_t id = 0;
  if (args.size() == 2) {
    const std::string& a = args[1];
    auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), id);
    if (ec == std::errc() && end == a.data() + a.size()) return id;
  }
  if (args.size() != 3) return fail(fmt::format("{} wants UDID usb|wifi or a DeviceID", args[0]));
  std::string type = args[2] == "usb" ? "USB" : args[2] == "wifi" ? "Network" : "";
  if (type.empty()) return fail(fmt::format("{}: {:?} is neither usb nor wifi", args[0], args[2]));
  for (const Phone& p : sim.phones()) {
    if (p.udid != args[1]) continue;
    for (const Link& l : p.links)
      if (l.connectionType == type) return l.deviceId;
    return fail(fmt::format("{}: phone {} has no {} connection", args[0], args[1], args[2]));
  }
  return fail(fmt::format("{}: no phone {}", args[0], args[1]));
}

}  // namespace

Result<std::string> runControl(Simulator& sim, std::string_view line) {
  auto args = words(line);
  if (args.empty()) return std::string();
  const std::string& cmd = args[0];
  if (cmd == "plug" || cmd == "unplug") {
    VK_ASSIGN_OR_RETURN(std::int64_t id, linkOf(sim, args));
    VK_TRY(cmd == "plug" ? sim.attach(id) : sim.detach(id));
    return fmt::format("{}ged DeviceID {}", cmd, id);
  }
  static const std::pair<const char*, const char*> answers[] = {
      {"lock", "locked"}, {"unlock", "pending"}, {"trust", "trusted"}, {"deny", "denied"}};
  for (const auto& [name, script] : answers) {
    if (cmd != name) continue;
    if (args.size() != 2) return fail(fmt::format("{} wants a UDID", cmd));
    LockdownService* phone = sim.lockdown(args[1]);
    if (!phone) return fail(fmt::format("{}: no phone {} with a lockdown service", cmd, args[1]));
    VK_ASSIGN_OR_RETURN(PairingScript parsed, PairingScript::parse(script));
    phone->setPairingScript(parsed);
    return fmt::format("{}: pairing now answers {}", args[1], script);
  }
  if (cmd == "phones") {
    std::string out;
    for (const Phone& p : sim.phones())
      for (const Link& l : p.links)
        out += fmt::format("{} {} DeviceID {}\n", p.udid,
                           l.connectionType == "USB" ? "usb" : "wifi", l.deviceId);
    return out;
  }
  if (cmd == "help") return std::string(kControlHelp);
  return fail(fmt::format("unknown command {:?}; try help", cmd));
}

}  // namespace velkaro::devsim
