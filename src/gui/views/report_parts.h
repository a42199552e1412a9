// The report page's parts as typed objects and rows, owned by the page's view model: each
// property announces its own change, so a binding is re-evaluated only when what it reads changed.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>

#include "gui/rows/rows_model.h"
#include "gui/rows/text_rows.h"

namespace velkaro::gui {

// The bar's and the cards' fixed texts in the report's language, and the signing line.
class ReportTexts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the report page")
  Q_PROPERTY(QString overview READ overview NOTIFY overviewChanged)
  Q_PROPERTY(QString hideIdentifiers READ hideIdentifiers NOTIFY hideIdentifiersChanged)
  Q_PROPERTY(QString inspectAgain READ inspectAgain NOTIFY inspectAgainChanged)
  Q_PROPERTY(QString copy READ copy NOTIFY copyChanged)
  Q_PROPERTY(QString exportText READ exportText NOTIFY exportTextChanged)
  Q_PROPERTY(QString factsTitle READ factsTitle NOTIFY factsTitleChanged)
  Q_PROPERTY(QString manualTitle READ manualTitle NOTIFY manualTitleChanged)
  Q_PROPERTY(QString manualHint READ manualHint NOTIFY manualHintChanged)
  Q_PROPERTY(QString errorsTitle READ errorsTitle NOTIFY errorsTitleChanged)
  Q_PROPERTY(QString deviceGone READ deviceGone NOTIFY deviceGoneChanged)
  // "Signed by <station> · <fingerprint> · <time>"; empty without a station key.
  Q_PROPERTY(QString signedBy READ signedBy NOTIFY signedByChanged)

 public:
  struct Values {
    QString overview, hideIdentifiers, inspectAgain, copy, exportText, factsTitle, manualTitle,
        manualHint, errorsTitle, deviceGone, signedBy;
  };
  using QObject::QObject;
  void set(Values next);

  QString overview() const { return v.overview; }
  QString hideIdentifiers() const { return v.hideIdentifiers; }
  QString inspectAgain() const { return v.inspectAgain; }
  QString copy() const { return v.copy; }
  QString exportText() const { return v.exportText; }
  QString factsTitle() const { return v.factsTitle; }
  QString manualTitle() const { return v.manualTitle; }
  QString manualHint() const { return v.manualHint; }
  QString errorsTitle() const { return v.errorsTitle; }
  QString deviceGone() const { return v.deviceGone; }
  QString signedBy() const { return v.signedBy; }

 signals:
  void overviewChanged();
  void hideIdentifiersChanged();
  void inspectAgainChanged();
  void copyChanged();
  void exportTextChanged();
  void factsTitleChanged();
  void manualTitleChanged();
  void manualHintChanged();
  void errorsTitleChanged();
  void deviceGoneChanged();
  void signedByChanged();

 private:
  Values v;
};

// The verdict card: the verdict in its colour and icon, and one chip per status.
class ReportVerdictCard : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the report page")
  Q_PROPERTY(QString text READ text NOTIFY textChanged)
  Q_PROPERTY(QColor color READ color NOTIFY colorChanged)
  Q_PROPERTY(QString icon READ icon NOTIFY iconChanged)
  Q_PROPERTY(velkaro::gui::TextRows* chips READ chips CONSTANT)

 public:
  struct Values {
    QString text;
    QColor color{Qt::transparent};
    QString icon{"check"};
    std::vector<TextRow> chips;
  };
  using QObject::QObject;
  void set(Values next);

  QString text() const { return v.text; }
  QColor color() const { return v.color; }
  QString icon() const { return v.icon; }
  TextRows* chips() { return &chipRows; }

 signals:
  void textChanged();
  void colorChanged();
  void iconChanged();

 private:
  Values v;
  TextRows chipRows;
};

// The banner: the verdict when nothing warned or failed, else the first issues in their own
// colours and the number of all; the report's time.
class ReportBannerCard : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the report page")
  Q_PROPERTY(QString icon READ icon NOTIFY iconChanged)
  Q_PROPERTY(QColor color READ color NOTIFY colorChanged)
  Q_PROPERTY(QColor fill READ fill NOTIFY fillChanged)
  Q_PROPERTY(QColor border READ border NOTIFY borderChanged)
  Q_PROPERTY(QString verdictText READ verdictText NOTIFY verdictTextChanged)
  Q_PROPERTY(velkaro::gui::TextRows* issues READ issues CONSTANT)
  Q_PROPERTY(QString total READ total NOTIFY totalChanged)
  Q_PROPERTY(QString time READ time NOTIFY timeChanged)

 public:
  struct Values {
    QString icon{"check"};
    QColor color{Qt::transparent}, fill{Qt::transparent}, border{Qt::transparent};
    QString verdictText;
    std::vector<TextRow> issues;
    QString total, time;
  };
  using QObject::QObject;
  void set(Values next);

  QString icon() const { return v.icon; }
  QColor color() const { return v.color; }
  QColor fill() const { return v.fill; }
  QColor border() const { return v.border; }
  QString verdictText() const { return v.verdictText; }
  TextRows* issues() { return &issueRows; }
  QString total() const { return v.total; }
  QString time() const { return v.time; }

 signals:
  void iconChanged();
  void colorChanged();
  void fillChanged();
  void borderChanged();
  void verdictTextChanged();
  void totalChanged();
  void timeChanged();

 private:
  Values v;
  TextRows issueRows;
};

// What changed since the phone's previous stored inspection, once this one is stored: the
// heading and one line per change, an identity change in the danger colour.
class ReportChangesPanel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the report page")
  Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
  Q_PROPERTY(QString heading READ heading NOTIFY headingChanged)
  Q_PROPERTY(velkaro::gui::TextRows* lines READ lines CONSTANT)

 public:
  struct Values {
    bool shown = false;
    QString heading;
    std::vector<TextRow> lines;
  };
  using QObject::QObject;
  void set(Values next);

  bool shown() const { return v.shown; }
  QString heading() const { return v.heading; }
  TextRows* lines() { return &lineRows; }

 signals:
  void shownChanged();
  void headingChanged();

 private:
  Values v;
  TextRows lineRows;
};

// A stored inspection opened from the history list, shown read-only: which one it is and the
// button's text back to the phone's live page.
class ReportStoredPanel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the report page")
  Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
  Q_PROPERTY(QString text READ text NOTIFY textChanged)
  Q_PROPERTY(QString back READ back NOTIFY backChanged)

 public:
  struct Values {
    bool shown = false;
    QString text, back;
  };
  using QObject::QObject;
  void set(Values next);

  bool shown() const { return v.shown; }
  QString text() const { return v.text; }
  QString back() const { return v.back; }

 signals:
  void shownChanged();
  void textChanged();
  void backChanged();

 private:
  Values v;
};

// A row of the facts card: its label and value; a muted value is a placeholder, not read from
// the phone.
struct FactRow {
  enum Role { LabelRole = Qt::UserRole + 1, ValueRole, MutedRole };
  QString label, text;
  bool muted = false;
  bool operator==(const FactRow&) const = default;

  static QHash<int, QByteArray> roleNames() {
    return {{LabelRole, "label"}, {ValueRole, "value"}, {MutedRole, "muted"}};
  }
  QVariant value(int role) const;
};
using FactRows = RowsModel<FactRow>;

// A column title of the checks table; width 0 shares the free width. The roles are not named
// "text" and "width": a Text delegate has those properties of its own.
struct TableColumn {
  enum Role { CaptionRole = Qt::UserRole + 1, ColumnWidthRole };
  QString text;
  qreal width = 0;
  bool operator==(const TableColumn&) const = default;

  static QHash<int, QByteArray> roleNames() {
    return {{CaptionRole, "caption"}, {ColumnWidthRole, "columnWidth"}};
  }
  QVariant value(int role) const;
};
using TableColumns = RowsModel<TableColumn>;

}  // namespace velkaro::gui
