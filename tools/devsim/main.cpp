// velkaro-devsim: serves the fixture phones as a multiplexer service, each with its lockdown
// service, until it is killed.
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "base/file_name.h"
#include "base/flags.h"
#include "base/program_arguments.h"
#include "base/program_folder.h"
#include "devsim/control.h"
#include "devsim/duration.h"
#include "devsim/harness.h"
#include "devsim/hostile.h"
#include "devsim/lockdown_service.h"
#include "devsim/pairing_script.h"
#include "devsim/phone.h"
#include "devsim/process_control.h"
#include "devsim/simulator.h"

// Relative to the simulator's folder; the build sets it from the install layout.
#ifndef VELKARO_SAMPLE_PHONES
#define VELKARO_SAMPLE_PHONES "../share/velkaro/devsim"
#endif

namespace {

using namespace velkaro;
using namespace velkaro::devsim;

constexpr std::string_view kUsage = R"(usage: velkaro-devsim [flags]
  -socket PATH      listen on a Unix-domain socket (default /tmp/velkaro-devsim.sock)
  -tcp HOST:PORT    listen on TCP instead (port 0 picks a free one); on Windows the default is
                    127.0.0.1:27015, where velkaro looks when USBMUXD_SOCKET_ADDRESS is unset
  -fixtures DIR     fixture folder with phones/<name>/phone.json (default: the installed
                    sample phones, else the source tree's)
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
                    forged-markup (the same texts holding HTML tags, links and quotes),
                    huge-registry (every IORegistry answer 50 MiB larger), endless-apps (the
                    app list never completes), huge-value (a 60 MiB lockdown root value),
                    long-identifiers (a 1 MiB serial and logic-board serial),
                    identifier-words (identifiers that read On, Off, Pass, Fail, Yes),
                    path-serial (a serial number that reads /../../../../elsewhere/x) or
                    panic-flood (5000 panic logs, the newest 1 GiB, not JSON, with a 10 MB
                    panic string, or with markup and a forged report line in it)

While it runs, it reads control commands on standard input (see below).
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
  std::optional<Fault> fault;
};

std::optional<Fault> lockdownFault(std::string_view name) {
  if (name == "wrong-cert") return Fault::WrongDeviceCertificate;
  if (name == "other-key") return Fault::OtherKeyEcho;
  if (name == "not-tls") return Fault::NotTLS;
  if (name == "drop") return Fault::DropMidReply;
  return std::nullopt;
}

// "drop@17,stall@40".
Result<std::vector<std::pair<std::uint64_t, Fault>>> parseExchangeFaults(std::string_view text) {
  std::vector<std::pair<std::uint64_t, Fault>> out;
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
    out.emplace_back(index, kind == "drop" ? Fault::Drop : Fault::Stall);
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
  std::string socketPath = "/tmp/velkaro-devsim.sock";
  std::string tcp, fixturesDir, pairs, latency, faultFlag, hostileFlag;
  std::vector<std::string> pairingFlags, lockdownFaultFlags;
  // The usage text above documents the flags; the parser only needs their names.
  FlagSet flags;
  flags.addString("socket", &socketPath, "");
  flags.addString("tcp", &tcp, "");
  flags.addString("fixtures", &fixturesDir, "");
  flags.addString("pairs", &pairs, "");
  flags.addString("latency", &latency, "");
  flags.addString("fault", &faultFlag, "");
  flags.addString("hostile", &hostileFlag, "");
  flags.addStrings("pairing", &pairingFlags, "");
  flags.addStrings("lockdown-fault", &lockdownFaultFlags, "");
  switch (flags.parse(programArguments(argc, argv))) {
    case FlagSet::Outcome::Help:
      fmt::print("{}\n{}", kUsage, kControlHelp);
      return 0;
    case FlagSet::Outcome::Bad:
      return usage(flags.complaint());
    case FlagSet::Outcome::Parsed:
      break;
  }
  if (auto rest = flags.rest(); !rest.empty())
    return usage(fmt::format("unexpected argument {:?}", rest.front()));
  std::vector<std::pair<std::string, std::string>> perPhone;
  for (const std::string& v : pairingFlags) perPhone.emplace_back("pairing", v);
  for (const std::string& v : lockdownFaultFlags) perPhone.emplace_back("lockdown-fault", v);

  SimulatorOptions options;
  std::filesystem::path fixtures =
      fixturesDir.empty()
          ? firstExisting(programFolder(), {VELKARO_SAMPLE_PHONES, sampleFixtures()})
          : pathFromUtf8(fixturesDir);
  auto phones = loadPhones(fixtures / "phones");
  if (!phones) return usage(phones.error().text());
  options.phones = std::move(*phones);
  if (!hostileFlag.empty()) {
    const auto hostility = hostilityNamed(hostileFlag);
    if (!hostility) return usage(fmt::format("-hostile: unknown kind {:?}", hostileFlag));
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

  bool temporaryPairs = pairs.empty();
  if (!temporaryPairs) {
    options.pairsDir = pathFromUtf8(pairs);
  } else {
    auto made = makeTemporaryFolder("velkaro-devsim-pairs-");
    if (!made) return usage("cannot make a temporary pairs folder");
    options.pairsDir = *made;
  }
  if (!latency.empty()) {
    auto parsed = parseDuration(latency);
    if (!parsed) return usage(parsed.error().text());
    options.latency = *parsed;
  }

  Fault fault = Fault::None;
  std::vector<std::pair<std::uint64_t, Fault>> exchangeFaults;
  if (faultFlag.find('@') != std::string::npos) {
    auto planned = parseExchangeFaults(faultFlag);
    if (!planned) return usage(planned.error().text());
    exchangeFaults = std::move(*planned);
  } else if (!faultFlag.empty()) {
    const std::string& f = faultFlag;
    if (f == "oversize")
      fault = Fault::OversizeLength;
    else if (f == "notplist")
      fault = Fault::NotPlist;
    else if (f == "drop")
      fault = Fault::DropMidReply;
    else
      return usage(fmt::format("unknown fault {:?}", f));
  }

  prepareStop();  // before any thread starts

  std::size_t linkCount = 0;
  for (const Phone& p : options.phones) linkCount += p.links.size();
  std::size_t phoneCount = options.phones.size();
  const std::filesystem::path pairsDir = options.pairsDir;

  Simulator sim(std::move(options));
  if (fault != Fault::None) sim.injectFault(fault, -1);
  for (const auto& [at, f] : exchangeFaults) sim.planExchangeFault(at, f);
  for (const PhoneBehaviour& b : behaviours) {
    LockdownService* phone = sim.lockdown(b.udid);
    if (b.script) phone->setPairingScript(*b.script);
    if (b.fault) phone->setFault(*b.fault);
  }
#ifdef _WIN32
  // No Unix-domain sockets for the program there: the address velkaro.exe uses by default.
  if (tcp.empty()) tcp = "127.0.0.1:27015";
#endif
  auto started = !tcp.empty() ? sim.start("tcp", tcp) : sim.start("unix", socketPath);
  if (!started) {
    fmt::print(stderr, "velkaro-devsim: {}\n", started.error().text());
    return 1;
  }
  fmt::print(
      "velkaro-devsim: listening on {} ({} phones from {}, {} connections, pair records in {})\n",
      sim.socketAddress(), phoneCount, utf8Name(fixtures), linkCount, utf8Name(pairsDir));
  std::fflush(stdout);

  // Commands come from a person or a script while the phones are served; the thread ends with
  // the process.
  std::thread([&sim] {
    char line[512];
    while (std::fgets(line, sizeof line, stdin)) {
      auto done = runControl(sim, line);
      if (done && !done->empty()) fmt::print("{}\n", *done);
      if (!done) fmt::print(stderr, "velkaro-devsim: {}\n", done.error().text());
      std::fflush(stdout);
    }
  }).detach();

  waitForStop();
  sim.stop();
  // Benchmarks compare their time with the latency floor: exchanges times the latency.
  fmt::print("velkaro-devsim: {} exchanges\n", sim.exchangeCount());
  if (temporaryPairs) {
    std::error_code ec;
    std::filesystem::remove_all(pairsDir, ec);
  }
  return 0;
}
