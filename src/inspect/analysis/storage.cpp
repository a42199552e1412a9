/*
 * Turns a collected record into the storage breakdown: sizes from two disk usage domains, an app
 * total summed from the app list, and text rows from the storage part's registry entry. A value
 * that was not read becomes 0 or empty text, and addField drops the empty rows, so parseStorage
 * needs no error path. Other works out the remainder on demand from the sizes stored by then.
 */
#include "inspect/analysis/storage.h"

#include <limits>

#include "inspect/analysis/accessors.h"
#include "inspect/record/format_value.h"
#include "locales/messages.h"
#include "plistx/plist.h"

namespace velkaro::inspect {
namespace {

// Both names must match entries in readLockdown's domain list, since the sizes are looked up under
// them and a missing domain reads as 0.
constexpr std::string_view kDiskUsage = "com.apple.disk_usage";
constexpr std::string_view kDiskUsageFactory = "com.apple.disk_usage.factory";

// The device's numbers are untrusted: sums saturate instead of overflowing.
std::int64_t add(std::int64_t a, std::int64_t b) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  if (b > 0 && a > kMax - b) return kMax;
  if (b < 0 && a < kMin - b) return kMin;
  return a + b;
}

std::int64_t subtract(std::int64_t a, std::int64_t b) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  // The bound is moved by b before comparing, so the check itself cannot overflow. With a = 5 and
  // b = kMin, kMax + b is -1, and 5 > -1 gives kMax.
  if (b < 0 && a > kMax + b) return kMax;
  if (b > 0 && a < kMin + b) return kMin;
  return a - b;
}

// A registry property as text: data only when it is clean text, anything else as the raw
// appendix writes it.
std::string property(const plistx::Dictionary* d, std::string_view key) {
  const plistx::Value* v = d ? plistx::find(*d, key) : nullptr;
  if (v == nullptr) return {};
  if (v->holds<Bytes>()) return trimmed(plistx::String(*v).value_or(""));
  return trimmed(FormatValue(*v));
}

// A value that is no number gives empty text and so no row. A code outside 1 to 4 is shown as its
// digits, so 5 becomes "5".
std::string cellType(const plistx::Dictionary* controller) {
  const plistx::Value* v = controller ? plistx::find(*controller, "cell-type") : nullptr;
  const auto n = number(v);
  if (!n) return {};
  switch (*n) {
    case 1:
      return "SLC";
    case 2:
      return "MLC";
    case 3:
      return "TLC";
    case 4:
      return "QLC";
    default:
      return std::to_string(*n);
  }
}

void addField(std::vector<Field>& fields, std::string label, std::string value) {
  if (!value.empty()) fields.push_back({std::move(label), std::move(value)});
}

}  // namespace

std::int64_t Storage::Other() const {
  // Free space counts as accounted for here. With Total 64, Free 20, System 10, Apps 15 and Photos
  // 5, used is 50 and Other is 14; with Total 40 the difference is -10 and the result 0.
  std::int64_t used = add(add(add(Free, System), Apps), Photos);
  const std::int64_t other = subtract(Total, used);
  return other < 0 ? 0 : other;
}

std::optional<Storage> parseStorage(std::string_view lang, const RawData& raw) {
  const Values v(raw);
  Storage s;
  s.Total = v.domainNum(kDiskUsage, "TotalDiskCapacity").value_or(0);
  s.Free = v.domainNum(kDiskUsage, "AmountDataAvailable").value_or(0);
  s.System = v.domainNum(kDiskUsage, "TotalSystemCapacity").value_or(0);
  s.Photos = add(v.domainNum(kDiskUsageFactory, "PhotoUsage").value_or(0),
                 v.domainNum(kDiskUsageFactory, "CameraUsage").value_or(0));
  if (!raw.Apps.empty()) {
    // Set for a list without a single "User" app too: Apps is then a real 0. In a record from
    // CollectInfo, which reads no apps, it stays false and the apps' space falls into Other.
    s.HasApps = true;
    for (const services::App& app : raw.Apps)
      if (app.Type == "User") s.Apps = add(s.Apps, app.DiskUsage);
  }

  const auto part = raw.Parts.find("storage");
  // These pointers look into raw. A missing part or characteristics entry leaves them null, which
  // property and cellType turn into empty text.
  const plistx::Dictionary* storage = part == raw.Parts.end() ? nullptr : &part->second;
  const plistx::Value* c = storage ? plistx::find(*storage, "Controller Characteristics") : nullptr;
  const plistx::Dictionary* controller = c ? plistx::Dict(*c) : nullptr;

  const auto m = locales::In(lang);
  std::string firmware = property(controller, "firmware-version");
  // The controller's firmware version wins; the storage entry's revision stands in when that is
  // missing or blank.
  if (firmware.empty()) firmware = property(storage, "Firmware Revision");
  addField(s.Info, m.StorageVendor(), property(controller, "vendor-name"));
  addField(s.Info, m.StorageCellType(), cellType(controller));
  addField(s.Info, m.StorageModel(), property(storage, "Model Number"));
  addField(s.Info, m.StorageChip(), property(controller, "chip-id"));
  addField(s.Info, m.StorageFirmware(), std::move(firmware));
  addField(s.Info, m.CheckSerial(), property(storage, "Serial Number"));
  addField(s.Info, m.StorageNANDName(), property(controller, "nand-marketing-name"));
  addField(s.Info, m.StorageMSPVersion(), property(controller, "msp-version"));
  addField(s.Info, m.StorageEncryption(), property(controller, "Encryption Type"));

  addField(s.Limits, "Max Read Bytes", property(storage, "IOMaximumSegmentByteCountRead"));
  addField(s.Limits, "Max Write Bytes", property(storage, "IOMaximumSegmentByteCountWrite"));
  addField(s.Limits, "Max Read Count", property(storage, "IOMaximumSegmentCountRead"));
  addField(s.Limits, "Max Write Count", property(storage, "IOMaximumSegmentCountWrite"));
  addField(s.Limits, "Max Write Swap", property(storage, "IOMaximumSwapWrite"));
  addField(s.Limits, "Min Segment Align Bytes",
           property(storage, "IOMinimumSegmentAlignmentByteCount"));
  addField(s.Limits, "Min Saturation Bytes", property(storage, "IOMinimumSaturationByteCount"));
  addField(s.Limits, "Preferred IO Size", property(controller, "Preferred IO Size"));

  // A single chip fact or limit is enough to return a Storage, so callers can get one whose Total
  // is 0.
  if (s.Total <= 0 && s.Info.empty() && s.Limits.empty()) return std::nullopt;
  return s;
}

}  // namespace velkaro::inspect
