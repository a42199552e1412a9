// Cost of one Analyze call on a record the size a real inspection brings back: full IORegistry
// answers, 200 apps, a handful of profiles, every check group busy.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>

#include "inspect/analysis/analyze.h"
#include "locales/locales.h"

namespace velkaro::inspect {
namespace {

using plistx::Array;
using plistx::Dictionary;

// Adds no terminator, so "CH/A" gives four bytes; a caller that wants a trailing NUL puts it in
// the string first.
Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// An IORegistry-like tree: `width` properties a level, `depth` levels of child entries.
Dictionary registryTree(int width, int depth, int seed) {
  // The seed is part of each property key and a child gets seed * 4 + c, so with a seed of 1 or
  // more no two entries of a tree share a property key: seed 5 gives children 20 to 23, then 80 to
  // 95. Seed 0 would pass 0 on to its first child and repeat the keys.
  Dictionary d;
  for (int i = 0; i < width; ++i) {
    const auto key = fmt::format("property-{}-{}", seed, i);
    switch (i % 4) {
      case 0:
        d[key] = std::int64_t{i * 1000 + seed};
        break;
      case 1:
        d[key] = fmt::format("value {} of entry {}", i, seed);
        break;
      case 2:
        d[key] = Bytes(32, static_cast<std::uint8_t>(i));
        break;
      default:
        // i % 4 is 3 here, so i % 8 is 3 or 7 and the flags alternate: property 3 is true, 7
        // false, 11 true.
        d[key] = (i % 8) == 3;
    }
  }
  if (depth > 0) {
    Array children(4);
    for (int c = 0; c < 4; ++c) children[c] = registryTree(width, depth - 1, seed * 4 + c);
    d["IORegistryEntryChildren"] = std::move(children);
  }
  return d;
}

// Identifiers that occur in several sources agree: the serial number in Root, the platform entry,
// Gestalt and SysCfg, and the battery and panel serials in SysCfg and their own entries. Changing
// one alone would give Analyze contradictory input, a different case from the one measured.
RawData largeRecord() {
  RawData r;
  r.UDID = "00008101-000A1B2C3D4E5F60";
  r.Root = Dictionary{{"ProductType", "iPhone13,2"},
                      {"DeviceName", "Bench phone"},
                      {"ProductVersion", "17.5"},
                      {"BuildVersion", "21F79"},
                      {"ModelNumber", "MGJ93"},
                      {"RegionInfo", "CH/A"},
                      {"SerialNumber", "F2LZ1XABCDEF"},
                      {"MLBSerialNumber", "C0201234567890ABC"},
                      {"ProductionSOC", true},
                      {"ActivationState", "Activated"},
                      {"TelephonyCapability", true},
                      {"InternationalMobileEquipmentIdentity", "490154203237518"},
                      {"InternationalMobileEquipmentIdentity2", "490154203237526"},
                      {"BasebandVersion", "4.02.01"},
                      {"BasebandStatus", "BBInfoAvailable"},
                      {"SIMStatus", "kCTSIMSupportSIMStatusReady"},
                      {"WiFiAddress", "a4:c3:f0:12:34:56"},
                      {"BluetoothAddress", "a4:c3:f0:12:34:57"},
                      {"EthernetAddress", "a4:c3:f0:12:34:58"},
                      {"DeviceColor", "1"},
                      {"DeviceEnclosureColor", "2"},
                      {"NonVolatileRAM", Dictionary{{"fm-activation-locked", "NO"}}}};
  for (int i = 0; i < 200; ++i) r.Root[fmt::format("ExtraKey{}", i)] = fmt::format("v{}", i);
  const char* domains[] = {"com.apple.disk_usage",
                           "com.apple.mobile.battery",
                           "com.apple.mobile.chaperone",
                           "com.apple.PurpleBuddy",
                           "com.apple.mobile.software_behavior",
                           "com.apple.international",
                           "com.apple.mobile.data_sync",
                           "com.apple.mobile.internal"};
  // Assigning a whole domain has to come before the single keys below, which it would otherwise
  // wipe out. The seed is 1 throughout, so the domains start with the same 30 properties.
  for (const char* d : domains) r.Domains[d] = registryTree(30, 0, 1);
  r.Domains["com.apple.disk_usage"]["TotalDiskCapacity"] = std::int64_t{255989493760};
  r.Domains["com.apple.mobile.software_behavior"]["ChinaBrick"] = true;
  r.Domains["com.apple.PurpleBuddy"]["SetupDone"] = true;
  // This assignment fills BatteryReg before the lines below dereference it.
  r.BatteryReg = registryTree(60, 0, 2);
  (*r.BatteryReg)["BatteryData"] = Dictionary{{"DesignCapacity", 2815},
                                              {"CycleCount", 512},
                                              {"Serial", "F5D1234ABCDE"},
                                              {"Lifetime", registryTree(40, 0, 3)}};
  (*r.BatteryReg)["NominalChargeCapacity"] = 2450;
  (*r.BatteryReg)["MaximumCapacityPercent"] = 87;
  // The NUL is appended as a char because a std::string built from a literal ends at the first
  // NUL. "MGJ93" thus becomes six bytes here but stays five in SysCfg.
  r.PlatformReg = registryTree(40, 0, 4);
  (*r.PlatformReg)["IOPlatformSerialNumber"] = "F2LZ1XABCDEF";
  (*r.PlatformReg)["model-number"] = bytes(std::string("MGJ93") + '\0');
  (*r.PlatformReg)["region-info"] = bytes(std::string("CH/A") + '\0');
  r.Gestalt = Dictionary{
      {"SerialNumber", "F2LZ1XABCDEF"}, {"ModelNumber", "MGJ93"}, {"RegionInfo", "CH/A"}};
  // Four children a level give 1 + 4 + 16 + 64 + 256 = 341 entries of 40 properties, 13 640 in
  // total; one more level would make 1365 entries.
  r.DiagAll = registryTree(40, 4, 5);  // about 13 000 values
  (*r.DiagAll)["GasGauge"] = Dictionary{{"CycleCount", 512}, {"DesignCapacity", 2815}};
  // WMac, BMac and EMac are raw bytes, the same six that Root spells out as colon-separated hex
  // text.
  r.SysCfg = std::map<std::string, Bytes>{{"SrNm", bytes("F2LZ1XABCDEF")},
                                          {"Mod#", bytes("MGJ93")},
                                          {"Regn", bytes("CH/A")},
                                          {"Batt", bytes("F5D1234ABCDE")},
                                          {"BCMS", bytes("DN81234AAAAA")},
                                          {"FCMS", bytes("DN91234BBBBB")},
                                          {"LCM#", bytes("G9P1234CCCCC+A1")},
                                          {"WMac", Bytes{0xa4, 0xc3, 0xf0, 0x12, 0x34, 0x56}},
                                          {"BMac", Bytes{0xa4, 0xc3, 0xf0, 0x12, 0x34, 0x57}},
                                          {"EMac", Bytes{0xa4, 0xc3, 0xf0, 0x12, 0x34, 0x58}}};
  r.Parts["camera"] = registryTree(50, 1, 6);
  r.Parts["camera"]["BackCameraModuleSerialNumString"] = "DN81234AAAAA";
  r.Parts["camera"]["FrontCameraModuleSerialNumString"] = "DN91234BBBBB";
  r.Parts["camera"]["BackTeleCameraModuleSerialNumString"] = "DN71234DDDDD";
  r.Parts["pearl"] = Dictionary{{"PearlSelfTestResult", 0}, {"FDRValidated", true}};
  r.Parts["product"] = registryTree(40, 0, 7);
  r.Parts["product"]["raw-panel-serial-number"] = "G9P1234CCCCC+A1";
  r.Parts["display"] = registryTree(80, 1, 8);
  r.Parts["storage"] = registryTree(40, 0, 9);
  for (int i = 0; i < 200; ++i)
    r.Apps.push_back(
        {fmt::format("com.example.app{}", i), fmt::format("App {}", i), "1.0", "User", 1000000});
  r.Apps.push_back({"com.opa334.TrollStore", "TrollStore", "2.0", "User", 1000});
  r.AFC2 = false;
  // Must be set before the profile loop, which reaches through r.MC; hostileRecord also depends on
  // it being filled here.
  r.MC = services::MCInfo{};
  for (int i = 0; i < 5; ++i)
    r.MC->Profiles.push_back({fmt::format("com.example.profile{}", i), fmt::format("Profile {}", i),
                              "Example", i == 0, false});
  r.MC->Cloud = Dictionary{{"IsSupervised", false}};
  // The log's 530 cycles and 86 percent differ from the registry's 512 and 87, so the two battery
  // sources disagree in this record. Its date lies 31 days before the fixed date the benchmarks
  // pass as now.
  r.Analytics = services::AnalyticsBattery{"log",
                                           std::chrono::sys_days{std::chrono::year{2026} / 5 / 1},
                                           {{"CycleCount", 530}, {"MaximumCapacityPercent", 86}}};
  return r;
}

void BM_AnalyzeLargeRecord(benchmark::State& state) {
  const auto lang = state.range(0) == 0 ? "en" : state.range(0) == 1 ? "de" : "zh-Hans";
  if (!locales::Load()) {
    state.SkipWithError("catalogue did not load");
    return;
  }
  // Built once, outside the timed loop. The Report, in contrast, is destroyed at the end of each
  // iteration, so releasing it counts towards the time.
  const RawData raw = largeRecord();
  // A fixed date keeps results that depend on the record's age the same whatever day the benchmark
  // runs.
  const auto now = std::chrono::sys_days{std::chrono::year{2026} / 6 / 1};
  for (auto _ : state) {
    Report r = Analyze(raw, now, lang);
    benchmark::DoNotOptimize(r);
  }
  state.SetLabel(lang);
}
BENCHMARK(BM_AnalyzeLargeRecord)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A tampered phone's lists: 100 000 profiles, or 100 000 apps that are all jailbreak tools. Every
// step of the analysis must stay linear in them.
RawData hostileRecord(bool profiles, int entries) {
  // Starting from the normal record leaves its 5 profiles and 201 apps in place, so 100 000
  // entries give 100 005 profiles or 100 201 apps.
  RawData r = largeRecord();
  if (profiles) {
    for (int i = 0; i < entries; ++i)
      r.MC->Profiles.push_back({fmt::format("com.example.forged{}", i),
                                fmt::format("Forged profile {}", i), "Example", false, false});
  } else {
    // These apps share one bundle identifier and differ in name alone, whereas the forged profiles
    // have distinct identifiers.
    for (int i = 0; i < entries; ++i)
      r.Apps.push_back({"com.saurik.Cydia", fmt::format("Cydia {}", i), "1.0", "User", 1000});
  }
  return r;
}

void BM_AnalyzeHostileLists(benchmark::State& state) {
  if (!locales::Load()) {
    state.SkipWithError("catalogue did not load");
    return;
  }
  const bool profiles = state.range(0) == 0;
  const RawData raw = hostileRecord(profiles, static_cast<int>(state.range(1)));
  const auto now = std::chrono::sys_days{std::chrono::year{2026} / 6 / 1};
  for (auto _ : state) {
    Report r = Analyze(raw, now, "en");
    benchmark::DoNotOptimize(r);
  }
  state.SetLabel(profiles ? "profiles" : "jailbreak apps");
}
// The pairs of sizes show growth: 100 times more added entries cost a linear step at most about
// 100 times more, a quadratic one up to 10 000 times. A single iteration bounds the run, and
// process CPU time includes work done on other threads.
BENCHMARK(BM_AnalyzeHostileLists)
    ->Args({0, 1000})
    ->Args({0, 100000})
    ->Args({1, 1000})
    ->Args({1, 100000})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1);

}  // namespace
}  // namespace velkaro::inspect
