// ReportView: the view model of the report page. It shows the shown device's report in the
// interface language, masked while identifiers are hidden; every text and colour the page draws
// comes from here, and its buttons reach the controller through it.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "gui/controller/app.h"
#include "gui/rows/text_rows.h"
#include "gui/theme/theme.h"
#include "gui/views/report_parts.h"
#include "gui/views/report_rows.h"

class QQmlEngine;
class QJSEngine;

namespace velkaro::gui {

class ReportView : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool hideIDs READ hideIDs WRITE setHideIDs NOTIFY hideIDsChanged)
  Q_PROPERTY(QString title READ title NOTIFY titleChanged)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
  Q_PROPERTY(velkaro::gui::ReportTexts* texts READ texts CONSTANT)
  Q_PROPERTY(velkaro::gui::ReportVerdictCard* verdict READ verdict CONSTANT)
  // Rows of label, value and muted.
  Q_PROPERTY(QAbstractItemModel* facts READ facts CONSTANT)
  // The facts' label column: as wide as the longest label in the report's language, 40 to 130.
  Q_PROPERTY(qreal factsLabelWidth READ factsLabelWidth NOTIFY factsLabelWidthChanged)
  Q_PROPERTY(velkaro::gui::ReportBannerCard* banner READ banner CONSTANT)
  // The checks table's column titles: caption and columnWidth.
  Q_PROPERTY(QAbstractItemModel* header READ header CONSTANT)
  Q_PROPERTY(velkaro::gui::ReportRows* rows READ rows CONSTANT)
  // The items to check by hand and those that could not be read, changed in place: a list
  // property would make a repeater remake every item at each change, a language switch included.
  Q_PROPERTY(velkaro::gui::TextRows* manualRows READ manualRows CONSTANT)
  Q_PROPERTY(velkaro::gui::TextRows* errorRows READ errorRows CONSTANT)
  // The phone of the shown report was unplugged; the report stays readable and exportable.
  Q_PROPERTY(bool deviceGone READ deviceGone NOTIFY deviceGoneChanged)
  // What changed since the phone's previous stored inspection, once this one is stored; and why
  // it was not stored, empty when it was.
  Q_PROPERTY(velkaro::gui::ReportChangesPanel* changes READ changes CONSTANT)
  Q_PROPERTY(QString historyNotice READ historyNotice NOTIFY historyNoticeChanged)
  // A stored inspection opened from the history list, shown read-only in place of the phone's
  // live page, in the interface language.
  Q_PROPERTY(velkaro::gui::ReportStoredPanel* stored READ stored CONSTANT)

 public:
  // The instance the window's owner gave this engine (window_models.h): every window has its own.
  static ReportView* create(QQmlEngine* engine, QJSEngine*);
  ReportView(App& app, Palette theme, QObject* parent = nullptr);

  bool hideIDs() const { return app.hideIDs(); }
  void setHideIDs(bool hide) { app.setHideIDs(hide); }
  // The phone's name; its marketing name and capacity, " · " between them, as the subtitle. A
  // report without a name has the model as its title and no subtitle.
  QString title() const { return titleText; }
  QString subtitle() const { return subtitleText; }
  ReportTexts* texts() const { return fixedTexts; }
  ReportVerdictCard* verdict() const { return verdictCard; }
  QAbstractItemModel* facts() const { return factRows; }
  qreal factsLabelWidth() const { return labelWidth; }
  ReportBannerCard* banner() const { return bannerCard; }
  QAbstractItemModel* header() const { return columnTitles; }
  ReportRows* rows() const { return table; }
  TextRows* manualRows() const { return manualItems; }
  TextRows* errorRows() const { return errorItems; }
  bool deviceGone() const { return gone; }
  ReportChangesPanel* changes() const { return changesPanel; }
  QString historyNotice() const { return notice; }
  ReportStoredPanel* stored() const { return storedPanel; }

  // The bar's buttons. Copy and export always carry the full report, identifiers included.
  Q_INVOKABLE void showOverview();
  Q_INVOKABLE void inspectAgain();
  Q_INVOKABLE void copy();
  Q_INVOKABLE void exportReport();
  // From a stored inspection back to the phone's live page.
  Q_INVOKABLE void backToPhone();

 signals:
  // One signal for each property, sent only when its value changed, as on the overview.
  void hideIDsChanged();
  void titleChanged();
  void subtitleChanged();
  void factsLabelWidthChanged();
  void deviceGoneChanged();
  void historyNoticeChanged();

 private:
  // What the page shows of a report, and of the shown phone's history.
  struct Parts {
    QString title, subtitle;
    ReportTexts::Values texts;
    ReportVerdictCard::Values verdict;
    std::vector<FactRow> facts;
    qreal labelWidth = 40;
    ReportBannerCard::Values banner;
    std::vector<TableColumn> columns;
    std::vector<present::CheckGroup> checks;
    std::vector<TextRow> manual, errors;
  };
  struct HistoryParts {
    ReportChangesPanel::Values changes;
    QString notice;
    ReportStoredPanel::Values stored;
  };
  // Computed from the controller's state, changing nothing.
  Parts partsOf(const inspect::Report& r, bool masked) const;
  HistoryParts historyOf(const std::shared_ptr<devState>& d) const;
  std::shared_ptr<devState> device() const;
  // The report the page shows for `d`: the stored one while it is open, else the phone's own.
  std::shared_ptr<const inspect::Report> reportOf(const std::shared_ptr<devState>& d) const;

  void refresh();
  // Hands the parts to the page's objects, each announcing what of it changed; `anotherReport`
  // opens the table at its top.
  void show(Parts parts, bool anotherReport);
  void show(HistoryParts parts);

  App& app;
  Palette colors;
  // What the page was last built from; an unrelated change of the controller rebuilds nothing.
  std::shared_ptr<const inspect::Report> shown;
  bool masked = false;
  bool gone = false;
  QString titleText;
  QString subtitleText;
  qreal labelWidth = 40;
  QString notice;
  ReportTexts* const fixedTexts = new ReportTexts(this);
  ReportVerdictCard* const verdictCard = new ReportVerdictCard(this);
  FactRows* const factRows = new FactRows(this);
  ReportBannerCard* const bannerCard = new ReportBannerCard(this);
  TableColumns* const columnTitles = new TableColumns(this);
  ReportRows* const table;
  TextRows* const manualItems = new TextRows(this);
  TextRows* const errorItems = new TextRows(this);
  ReportChangesPanel* const changesPanel = new ReportChangesPanel(this);
  ReportStoredPanel* const storedPanel = new ReportStoredPanel(this);
};

}  // namespace velkaro::gui
