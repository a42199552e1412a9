#include "gui/present/overview/storage_details.h"

#include "gui/present/text.h"
#include "locales/messages.h"

namespace velkaro::gui::present {

std::vector<Usage> usageList(std::string_view lang, const inspect::Storage& s) {
  const auto m = locales::In(lang);
  std::vector<Usage> usage{{m.StorageSystem(), s.System, Paint::fixed(kSystemColor)}};
  if (s.HasApps) usage.push_back({m.StorageApps(), s.Apps, Paint::of(ThemeRole::Accent)});
  usage.push_back({m.StoragePhotos(), s.Photos, Paint::fixed(kPhotosColor)});
  // Apps that were not listed count as Other; the storage's own sum guards against overflow.
  const inspect::Storage sizes{s.Total, s.Free, s.System, s.HasApps ? s.Apps : 0, s.Photos};
  usage.push_back({m.StorageOther(), sizes.Other(), Paint::fixed(kOtherColor)});
  return usage;
}

Usage freeEntry(std::string_view lang, const inspect::Storage& s) {
  return {locales::In(lang).StorageFree(), s.Free, Paint::of(ThemeRole::Text, 0.1)};
}

StorageDetails storageDetails(const inspect::Overview& o, const inspect::Storage& s) {
  const auto m = locales::In(o.Lang);
  StorageDetails d;
  d.title = joinDot(m.StorageDetailsTitle(), o.Summary.Capacity);
  d.showUsage = s.Total > 0;
  if (!d.showUsage) return d;
  d.usage = usageList(o.Lang, s);
  for (const Usage& u : d.usage) d.legend.push_back({u.label, bytesText(o.Lang, u.bytes), u.paint});
  const Usage free = freeEntry(o.Lang, s);
  d.legend.push_back({free.label, bytesText(o.Lang, free.bytes), free.paint});
  if (!s.HasApps) d.appsNote = m.StorageAppsAfterInspect();
  return d;
}

}  // namespace velkaro::gui::present
