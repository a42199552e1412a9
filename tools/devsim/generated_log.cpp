#include "devsim/generated_log.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

namespace velkaro::devsim {
namespace {

// One block of usage records as a phone's analytics daemon writes them, with `{0}` the block's
// counter (8 hex digits) and `{1}` the seed; every line keeps its length across blocks.
constexpr const char* kBlock[] = {
    R"({{"message":{{"bundleID":"com.apple.mobilesafari","foregroundTime":1843,"launches":7}},"name":"com.apple.SpringBoard.appUsage","sampling":100.0,"uuid":"{1}-{0}-0001"}})",
    R"({{"message":{{"last_value_ScreenBrightness":50,"last_value_DisplayOnTime":2875,"last_value_AutoBrightnessEnabled":1}},"name":"com.apple.backlight.daily","sampling":100.0,"uuid":"{1}-{0}-0002"}})",
    R"({{"message":{{"Bars":3,"RAT":"LTE","Band":20,"Duration":600,"Rsrp":-97}},"name":"com.apple.Telephony.signalHistogram","sampling":10.0,"uuid":"{1}-{0}-0003"}})",
    R"({{"message":{{"bundleID":"com.apple.MobileSMS","foregroundTime":912,"launches":23}},"name":"com.apple.SpringBoard.appUsage","sampling":100.0,"uuid":"{1}-{0}-0004"}})",
    R"({{"message":{{"Rssi":-61,"Channel":36,"PhyMode":"11ax","Duration":1800,"Roams":0}},"name":"com.apple.wifi.linkQuality","sampling":5.0,"uuid":"{1}-{0}-0005"}})",
    R"({{"message":{{"ThermalLevel":0,"PressureLevel":"nominal","Duration":3600}},"name":"com.apple.thermalmonitor.state","sampling":100.0,"uuid":"{1}-{0}-0006"}})",
    R"({{"message":{{"bundleID":"com.apple.camera","foregroundTime":131,"launches":4,"captures":19}},"name":"com.apple.SpringBoard.appUsage","sampling":100.0,"uuid":"{1}-{0}-0007"}})",
    R"({{"message":{{"BytesIn":48213760,"BytesOut":3145728,"Interface":"en0","Duration":3600}},"name":"com.apple.networkd.usage","sampling":50.0,"uuid":"{1}-{0}-0008"}})",
    R"({{"message":{{"LockCount":41,"UnlockCount":39,"FaceIDMatches":37,"PasscodeEntries":2}},"name":"com.apple.springboard.lockState","sampling":100.0,"uuid":"{1}-{0}-0009"}})",
    R"({{"message":{{"Steps":7421,"FlightsClimbed":6,"Distance":5120}},"name":"com.apple.CoreMotion.pedometerDaily","sampling":100.0,"uuid":"{1}-{0}-000a"}})",
};

std::string hexSeed(const std::string& name) {
  return fmt::format("{:016X}", std::hash<std::string>{}(name)&0xFFFFFFFFFFFFFFFFull);
}

std::string batteryLines(const std::map<std::string, std::int64_t>& battery,
                         const std::string& seed) {
  if (battery.empty()) return "";
  std::string fields;
  for (const auto& [name, value] : battery)
    fields += fmt::format("{}\"last_value_{}\":{}", fields.empty() ? "" : ",", name, value);
  return fmt::format(
      R"({{"message":{{{}}},"name":"BatteryConfigValueHistogramFinal","sampling":100.0,"uuid":"{}-FFFFFFFF-0b01"}})"
      "\n",
      fields, seed);
}

}  // namespace

GeneratedLog::GeneratedLog(const std::string& name, const std::string& timestamp,
                           const std::string& osVersion, std::uint64_t size,
                           const std::map<std::string, std::int64_t>& battery)
    : seed(hexSeed(name)), total(size) {
  header = fmt::format(
      R"({{"bug_type":"211","timestamp":"{}","os_version":"{}","roots_installed":0,"incident_id":"{}-0000-4000-8000-{}"}})"
      "\n",
      timestamp, osVersion, seed.substr(0, 8), seed.substr(4, 12));
  tail = batteryLines(battery, seed);
  firstBlock = block(0);
  blockSize = firstBlock.size();
  const std::string marker = seed + "-00000000-";
  for (auto at = firstBlock.find(marker); at != std::string::npos;
       at = firstBlock.find(marker, at + 1))
    counterAt.push_back(at + seed.size() + 1);
  const std::uint64_t fixed = header.size() + tail.size();
  const std::uint64_t middle = size > fixed ? size - fixed : 0;
  blocks = middle / blockSize;
  // What whole blocks leave over goes into the header line as white space after its record,
  // so every line stays one JSON value.
  if (middle > 0) header.insert(header.size() - 1, middle % blockSize, ' ');
}

std::string GeneratedLog::block(std::uint64_t index) const {
  if (!firstBlock.empty()) {
    // Patching the counters is far cheaper than formatting every line again.
    std::string out = firstBlock;
    const std::string counter = fmt::format("{:08X}", index & 0xFFFFFFFF);
    for (std::size_t at : counterAt) out.replace(at, counter.size(), counter);
    return out;
  }
  std::string out;
  const std::string counter = fmt::format("{:08X}", index & 0xFFFFFFFF);
  for (const char* line : kBlock) {
    out += fmt::format(fmt::runtime(line), counter, seed);
    out += '\n';
  }
  return out;
}

Bytes GeneratedLog::read(std::uint64_t offset, std::size_t n) const {
  Bytes out;
  if (offset >= total) return out;
  const std::uint64_t end = std::min<std::uint64_t>(total, offset + n);
  out.reserve(end - offset);
  auto copy = [&](std::string_view piece, std::uint64_t pieceStart) {
    const std::uint64_t pieceEnd = pieceStart + piece.size();
    const std::uint64_t from = std::max(offset + out.size(), pieceStart);
    const std::uint64_t to = std::min(end, pieceEnd);
    if (from >= to) return;
    out.insert(out.end(), piece.begin() + (from - pieceStart), piece.begin() + (to - pieceStart));
  };
  // A log smaller than its header and records keeps their first bytes.
  if (header.size() + tail.size() >= total) {
    copy(header + tail, 0);
    return out;
  }
  copy(header, 0);
  const std::uint64_t blocksStart = header.size();
  const std::uint64_t blocksEnd = blocksStart + blocks * blockSize;
  for (std::uint64_t at = offset + out.size(); at < end && at < blocksEnd;
       at = offset + out.size()) {
    const std::uint64_t index = (at - blocksStart) / blockSize;
    copy(block(index), blocksStart + index * blockSize);
  }
  copy(tail, blocksEnd);
  return out;
}

}  // namespace velkaro::devsim
