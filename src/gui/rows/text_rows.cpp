#include "gui/rows/text_rows.h"

namespace velkaro::gui {

QVariant TextRow::value(int role) const {
  switch (role) {
    case CaptionRole:
      return text;
    case PaintRole:
      return color;
    default:
      return {};
  }
}

void TextRows::set(std::vector<TextRow> next) {
  const int before = count();
  assign(std::move(next));
  if (count() != before) emit countChanged();
}

}  // namespace velkaro::gui
