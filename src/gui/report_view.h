// ReportView: the view model of the report page. It shows the shown device's report in the
// interface language, masked while identifiers are hidden; every text and colour the page draws
// comes from here, and its buttons reach the controller through it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

#include "gui/app.h"
#include "gui/report_rows.h"
#include "gui/theme.h"

namespace velkaro::gui {

class ReportView : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool hideIDs READ hideIDs WRITE setHideIDs NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
  Q_PROPERTY(QVariantMap verdict READ verdict NOTIFY changed)
  Q_PROPERTY(QVariantList facts READ facts NOTIFY changed)
  // The facts' label column: as wide as the longest label in the report's language, 40 to 130.
  Q_PROPERTY(qreal factsLabelWidth READ factsLabelWidth NOTIFY changed)
  Q_PROPERTY(QVariantMap banner READ banner NOTIFY changed)
  Q_PROPERTY(QVariantList header READ header NOTIFY changed)
  Q_PROPERTY(velkaro::gui::ReportRows* rows READ rows CONSTANT)
  Q_PROPERTY(QStringList manual READ manual NOTIFY changed)
  Q_PROPERTY(QStringList errors READ errors NOTIFY changed)
  // The phone of the shown report was unplugged; the report stays readable and exportable.
  Q_PROPERTY(bool deviceGone READ deviceGone NOTIFY changed)
  // What changed since the phone's previous stored inspection, once this one is stored:
  // {shown, heading, lines: [{text, color}]}; and why it was not stored, empty when it was.
  Q_PROPERTY(QVariantMap changes READ changes NOTIFY changed)
  Q_PROPERTY(QString historyNotice READ historyNotice NOTIFY changed)
  // A stored inspection opened from the history list, shown read-only in place of the phone's
  // live page: {shown, text, back}, in the interface language.
  Q_PROPERTY(QVariantMap stored READ stored NOTIFY changed)

 public:
  ReportView(App& app, Theme theme, QObject* parent = nullptr);

  bool hideIDs() const { return app.hideIDs(); }
  void setHideIDs(bool hide) { app.setHideIDs(hide); }
  // The phone's name; its marketing name and capacity, " · " between them, as the subtitle. A
  // report without a name has the model as its title and no subtitle.
  QString title() const { return pageTitle; }
  QString subtitle() const { return pageSubtitle; }
  // The bar's and the cards' fixed texts in the report's language.
  QVariantMap texts() const { return fixedTexts; }
  // {text, color, icon, chips: [{text, color}]}
  QVariantMap verdict() const { return verdictCard; }
  // [{label, value, muted}]
  QVariantList facts() const { return factRows; }
  qreal factsLabelWidth() const { return labelWidth; }
  // {icon, color, fill, border, verdictText, issues: [{text, color}], total, time}
  QVariantMap banner() const { return bannerBox; }
  // [{text, width}], width 0 sharing the free width
  QVariantList header() const { return columns; }
  ReportRows* rows() { return &table; }
  QStringList manual() const { return manualItems; }
  QStringList errors() const { return errorItems; }
  bool deviceGone() const { return gone; }
  QVariantMap changes() const { return changesBox; }
  QString historyNotice() const { return notice; }
  QVariantMap stored() const { return storedBox; }

  // The bar's buttons. Copy and export always carry the full report, identifiers included.
  Q_INVOKABLE void showOverview();
  Q_INVOKABLE void inspectAgain();
  Q_INVOKABLE void copy();
  Q_INVOKABLE void exportReport();
  // From a stored inspection back to the phone's live page.
  Q_INVOKABLE void backToPhone();

 signals:
  void changed();

 private:
  void refresh();
  void rebuild();
  void clear();
  // The history's part of the page, from the shown device; true when it changed.
  bool updateHistory();
  std::shared_ptr<devState> device() const;
  // The report the page shows for `d`: the stored one while it is open, else the phone's own.
  std::shared_ptr<const inspect::Report> reportOf(const std::shared_ptr<devState>& d) const;

  App& app;
  Theme colors;
  // What the page was last built from; an unrelated change of the controller rebuilds nothing.
  std::shared_ptr<const inspect::Report> shown;
  bool maskedWhenBuilt = false;
  bool gone = false;

  QString pageTitle;
  QString pageSubtitle;
  QVariantMap fixedTexts;
  QVariantMap verdictCard;
  QVariantList factRows;
  qreal labelWidth = 40;
  QVariantMap bannerBox;
  QVariantList columns;
  ReportRows table;
  QStringList manualItems;
  QStringList errorItems;
  QVariantMap changesBox;
  QString notice;
  QVariantMap storedBox;
};

}  // namespace velkaro::gui
