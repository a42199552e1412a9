// ICloud: which kinds of data the device syncs with iCloud and whether iCloud Backup is on, as
// the overview and its iCloud details show them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/analysis/battery.h"
#include "inspect/record/raw_data.h"

namespace velkaro::inspect {

// One kind of data that can be synced with iCloud.
struct SyncClass {
  std::string Name{};  // localised
  bool On = false;
  bool Known = false;  // the device reported this kind at all
};

struct ICloud {
  std::vector<SyncClass> Classes{};  // always Contacts, Calendars, Safari, Notes
  bool Backup = false;
  bool HasBackup = false;
  std::optional<TimePoint> LastBackup{};  // none when unknown

  bool On() const;
};

// None when no kind is known and the backup state was not reported.
std::optional<ICloud> parseICloud(std::string_view lang, const RawData& raw);

}  // namespace velkaro::inspect
