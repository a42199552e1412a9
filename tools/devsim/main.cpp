// velkaro-devsim: serves the fixture phones as a multiplexer service, each with its lockdown
// service, until it is killed.
#include <fmt/format.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devsim/duration.h"
#include "devsim/harness.h"
#include "devsim/hostile.h"
#include "devsim/lockdown_service.h"
#include "devsim/pairing_script.h"
#include "devsim/phone.h"
#include "devsim/simulator.h"

namespace {

using namespace velkaro;
using namespace velkaro::devsim;

constexpr std::string_view kUsage = R"(usage: velkaro-devsim [flags]
  -socket PATH      listen on a Unix-domain socket (default /tmp/velkaro-devsim.sock)
  -tcp HOST:PORT    listen on TCP instead (port 0 picks a free one)
  -fixtures DIR     fixture folder with phones/<name>/phone.json (default: the source tree's)
  -pairs DIR        folder for pair records and the BUID (default: a temporary folder, removed on exit)
  -latency DUR      delay before every reply, e.g. 2ms
  -fault KIND       break every multiplexer reply: oversize, notplist or drop; or break single
                    exchanges (replies on any connection, counted from 1): drop@K closes the
                    connection instead of the K-th reply, stall@K holds it until the client gives
                    up; several as drop@17,stall@40
  -pairing UDID=SCRIPT
                    how the phone answers pairing attempts, e.g. locked:2,pending:3,trusted
                    (steps locked, pending, trusted, denied; the last one holds); repeatable
  -lockdown-fault UDID=KIND
                    break the phone's lockdown service: wrong-cert, other-key, not-tls or drop;
                    repeatable
  -hostile KIND     make every phone a tampered one: forged-text (device name and app-list error
                    with line breaks, terminal escapes and a right-to-left override),
                    huge-registry (every IORegistry answer 50 MiB larger), endless-apps (the
                    app list never completes) or huge-value (a 60 MiB lockdown root value)
)";

// "UDID=VALUE" of the per-phone flags.
struct PhoneSetting {
  std::string udid;
  std::string value;
};

std::optional<PhoneSetting> phoneSetting(std::string_view text) {
  auto eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0) return std::nullopt;
  return PhoneSetting{std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
}

struct PhoneBehaviour {
  std::string udid;
  std::optional<PairingScript> script;
  std::optional<LockdownFault> fault;
};

std::optional<LockdownFault> lockdownFault(std::string_view name) {
  if (name == "wrong-cert") return LockdownFault::WrongDeviceCertificate;
  if (name == "other-key") return LockdownFault::OtherKeyEcho;
  if (name == "not-tls") return LockdownFault::NotTLS;
  if (name == "drop") return LockdownFault::DropMidReply;
  return std::nullopt;
}

// "drop@17,stall@40".
Result<std::vector<std::pair<std::uint64_t, ExchangeFault>>> parseExchangeFaults(
    std::string_view text) {
  std::vector<std::pair<std::uint64_t, ExchangeFault>> out;
  while (!text.empty()) {
    std::string_view item = text.substr(0, text.find(','));
    text.remove_prefix(std::min(text.size(), item.size() + 1));
    auto at = item.find('@');
    std::string_view kind = item.substr(0, at);
    std::uint64_t index = 0;
    std::string_view number = at == std::string_view::npos ? "" : item.substr(at + 1);
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
    if (ec != std::errc() || end != number.data() + number.size() || index == 0 ||
        (kind != "drop" && kind != "stall"))
      return fail(fmt::format("-fault: {:?} is not drop@K or stall@K with K from 1", item));
    out.emplace_back(index, kind == "drop" ? ExchangeFault::Drop : ExchangeFault::Stall);
  }
  return out;
}

int usage(std::string_view problem) {
  if (!problem.empty()) fmt::print(stderr, "velkaro-devsim: {}\n", problem);
  fmt::print(stderr, "{}", kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Eight flags in the program's own "-name value" style need no flag library.
  std::map<std::string, std::string> flags;
  std::vector<std::pair<std::string, std::string>> perPhone;  // repeatable, in order
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "-h" || arg == "-help" || arg == "--help") {
      fmt::print("{}", kUsage);
      return 0;
    }
    while (arg.starts_with('-')) arg.remove_prefix(1);
    std::string name(arg), value;
    if (auto eq = arg.find('='); eq != std::string_view::npos) {
      name = std::string(arg.substr(0, eq));
      value = std::string(arg.substr(eq + 1));
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      return usage(fmt::format("flag -{} needs a value", name));
    }
    static const std::string_view known[] = {"socket",  "tcp",   "fixtures", "pairs",
                                             "latency", "fault", "hostile"};
    if (name == "pairing" || name == "lockdown-fault") {
      perPhone.emplace_back(name, value);
      continue;
    }
    if (std::find(std::begin(known), std::end(known), name) == std::end(known))
      return usage(fmt::format("unknown flag -{}", name));
    flags[name] = value;
  }

  SimulatorOptions options;
  std::filesystem::path fixtures =
      flags.count("fixtures") ? flags["fixtures"] : sampleFixtures().string();
  auto phones = loadPhones(fixtures / "phones");
  if (!phones) return usage(phones.error().text());
  options.phones = std::move(*phones);
  if (flags.count("hostile")) {
    const auto hostility = hostilityNamed(flags["hostile"]);
    if (!hostility) return usage(fmt::format("-hostile: unknown kind {:?}", flags["hostile"]));
    for (Phone& p : options.phones) p = makeHostile(std::move(p), *hostility);
  }

  std::vector<PhoneBehaviour> behaviours;
  for (const auto& [name, text] : perPhone) {
    auto setting = phoneSetting(text);
    if (!setting) return usage(fmt::format("-{} wants UDID=VALUE, not {:?}", name, text));
    auto phone = std::find_if(options.phones.begin(), options.phones.end(),
                              [&](const Phone& p) { return p.udid == setting->udid; });
    if (phone == options.phones.end() || !phone->lockdown)
      return usage(
          fmt::format("-{}: no phone with UDID {} has a lockdown service", name, setting->udid));
    PhoneBehaviour b{setting->udid, std::nullopt, std::nullopt};
    if (name == "pairing") {
      auto script = PairingScript::parse(setting->value);
      if (!script) return usage(fmt::format("-pairing: {}", script.error().text()));
      b.script = *script;
    } else {
      b.fault = lockdownFault(setting->value);
      if (!b.fault)
        return usage(fmt::format("-lockdown-fault: unknown fault {:?}", setting->value));
    }
    behaviours.push_back(std::move(b));
  }

  bool temporaryPairs = !flags.count("pairs");
  if (!temporaryPairs) {
    options.pairsDir = flags["pairs"];
  } else {
    char tmpl[] = "/tmp/velkaro-devsim-pairs-XXXXXX";
    if (!::mkdtemp(tmpl)) return usage("cannot make a temporary pairs folder");
    options.pairsDir = tmpl;
  }
  if (flags.count("latency")) {
    auto latency = parseDuration(flags["latency"]);
    if (!latency) return usage(latency.error().text());
    options.latency = *latency;
  }

  ReplyFault fault = ReplyFault::None;
  std::vector<std::pair<std::uint64_t, ExchangeFault>> exchangeFaults;
  if (flags.count("fault") && flags["fault"].find('@') != std::string::npos) {
    auto planned = parseExchangeFaults(flags["fault"]);
    if (!planned) return usage(planned.error().text());
    exchangeFaults = std::move(*planned);
  } else if (flags.count("fault")) {
    const std::string& f = flags["fault"];
    if (f == "oversize")
      fault = ReplyFault::OversizeLength;
    else if (f == "notplist")
      fault = ReplyFault::NotPlist;
    else if (f == "drop")
      fault = ReplyFault::DropMidMessage;
    else
      return usage(fmt::format("unknown fault {:?}", f));
  }

  // Block the stop signals before any thread starts, so only sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  std::size_t linkCount = 0;
  for (const Phone& p : options.phones) linkCount += p.links.size();
  std::size_t phoneCount = options.phones.size();
  std::string pairsDir = options.pairsDir.string();

  Simulator sim(std::move(options));
  if (fault != ReplyFault::None) sim.injectFault(fault, -1);
  for (const auto& [at, f] : exchangeFaults) sim.planExchangeFault(at, f);
  for (const PhoneBehaviour& b : behaviours) {
    LockdownService* phone = sim.lockdown(b.udid);
    if (b.script) phone->setPairingScript(*b.script);
    if (b.fault) phone->setFault(*b.fault);
  }
  auto started =
      flags.count("tcp")
          ? sim.start("tcp", flags["tcp"])
          : sim.start("unix", flags.count("socket") ? flags["socket"] : "/tmp/velkaro-devsim.sock");
  if (!started) {
    fmt::print(stderr, "velkaro-devsim: {}\n", started.error().text());
    return 1;
  }
  fmt::print("velkaro-devsim: listening on {} ({} phones, {} connections, pair records in {})\n",
             sim.socketAddress(), phoneCount, linkCount, pairsDir);
  std::fflush(stdout);

  int sig = 0;
  sigwait(&stopSignals, &sig);
  sim.stop();
  // Benchmarks compare their time with the latency floor: exchanges times the latency.
  fmt::print("velkaro-devsim: {} exchanges\n", sim.exchangeCount());
  if (temporaryPairs) {
    std::error_code ec;
    std::filesystem::remove_all(pairsDir, ec);
  }
  return 0;
}
