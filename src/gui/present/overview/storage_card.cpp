#include "gui/present/overview/storage_card.h"

#include "gui/present/text.h"
#include "locales/messages.h"

namespace velkaro::gui::present {

StorageCard storageCard(const inspect::Overview& o) {
  const auto m = locales::In(o.Lang);
  StorageCard card;
  card.shown = o.StorageTotal >= 1;
  card.title = joinDot(m.CheckStorage(), o.Summary.Capacity);
  card.hasDetails = o.Storage.has_value();
  card.showUsage = card.shown && o.StorageFree >= 1 && o.StorageFree <= o.StorageTotal;
  if (!card.showUsage) return card;
  const std::int64_t used = o.StorageTotal - o.StorageFree;
  card.usedFraction = static_cast<double>(used) / static_cast<double>(o.StorageTotal);
  card.used = {m.StorageUsed(),
               m.ValueWithPercent(bytesText(o.Lang, used), roundHalfAway(card.usedFraction * 100)),
               Paint::of(ThemeRole::Accent)};
  card.free = {m.StorageFree(), bytesText(o.Lang, o.StorageFree), Paint::of(ThemeRole::Text, 0.18)};
  return card;
}

}  // namespace velkaro::gui::present
