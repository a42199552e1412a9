#include "gui/views/device_list.h"

namespace velkaro::gui {

QHash<int, QByteArray> DeviceRow::roleNames() {
  return {{UdidRole, "udid"},     {TitleRole, "title"},      {SubtitleRole, "subtitle"},
          {LinkRole, "link"},     {DotRole, "dot"},          {DotHollowRole, "dotHollow"},
          {DotTipRole, "dotTip"}, {SelectedRole, "selected"}};
}

QVariant DeviceRow::value(int role) const {
  switch (role) {
    case UdidRole:
      return udid;
    case TitleRole:
      return title;
    case SubtitleRole:
      return subtitle;
    case LinkRole:
      return link;
    case DotRole:
      return dot;
    case DotHollowRole:
      return dotHollow;
    case DotTipRole:
      return dotTip;
    case SelectedRole:
      return selected;
    default:
      return {};
  }
}

void DeviceList::update(std::vector<Row> next) {
  const int before = count();
  // Phones keep their order and new ones come in where they stand.
  assignKeyed(std::move(next), [](const Row& r) -> const QString& { return r.udid; });
  if (count() != before) emit countChanged();
}

}  // namespace velkaro::gui
