// TextRows: short coloured texts (a card's chips, a banner's issues, a list of notes) as a list
// model with the roles "caption" and "paint", changed in place. The roles are not named "text"
// and "color": a Text delegate has those properties of its own.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QString>
#include <vector>

#include "gui/rows/rows_model.h"

namespace velkaro::gui {

struct TextRow {
  enum Role { CaptionRole = Qt::UserRole + 1, PaintRole };
  QString text;
  QColor color;
  bool operator==(const TextRow&) const = default;

  static QHash<int, QByteArray> roleNames() {
    return {{CaptionRole, "caption"}, {PaintRole, "paint"}};
  }
  QVariant value(int role) const;
};

// moc is shown the list model beneath the template (see rows_model.h).
// clang-format off
class TextRows
#ifdef Q_MOC_RUN
    : public QAbstractListModel
#else
    : public RowsModel<TextRow>
#endif
{
  // clang-format on
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by its page")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  explicit TextRows(QObject* parent = nullptr) : RowsModel(parent) {}
  void set(std::vector<TextRow> next);

 signals:
  void countChanged();
};

}  // namespace velkaro::gui
