// ReportView: the view model of the report page. It shows the shown device's report in the
// interface language, masked while identifiers are hidden; every text and colour the page draws
// comes from here, and its buttons reach the controller through it.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

#include "gui/controller/app.h"
#include "gui/theme/theme.h"
#include "gui/views/report_rows.h"
#include "gui/views/variant_rows.h"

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
  Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
  Q_PROPERTY(QVariantMap verdict READ verdict NOTIFY verdictChanged)
  Q_PROPERTY(QVariantList facts READ facts NOTIFY factsChanged)
  // The facts' label column: as wide as the longest label in the report's language, 40 to 130.
  Q_PROPERTY(qreal factsLabelWidth READ factsLabelWidth NOTIFY factsLabelWidthChanged)
  Q_PROPERTY(QVariantMap banner READ banner NOTIFY bannerChanged)
  Q_PROPERTY(QVariantList header READ header NOTIFY headerChanged)
  Q_PROPERTY(velkaro::gui::ReportRows* rows READ rows CONSTANT)
  Q_PROPERTY(QStringList manual READ manual NOTIFY manualChanged)
  Q_PROPERTY(QStringList errors READ errors NOTIFY errorsChanged)
  // The same two lists as list models changed in place, for the page's repeaters: a list
  // property makes a repeater remake every item at each change, a language switch included.
  Q_PROPERTY(QAbstractItemModel* manualRows READ manualRows CONSTANT)
  Q_PROPERTY(QAbstractItemModel* errorRows READ errorRows CONSTANT)
  // The phone of the shown report was unplugged; the report stays readable and exportable.
  Q_PROPERTY(bool deviceGone READ deviceGone NOTIFY deviceGoneChanged)
  // What changed since the phone's previous stored inspection, once this one is stored:
  // {shown, heading, lines: [{text, color}]}; and why it was not stored, empty when it was.
  Q_PROPERTY(QVariantMap changes READ changes NOTIFY changesChanged)
  Q_PROPERTY(QString historyNotice READ historyNotice NOTIFY historyNoticeChanged)
  // A stored inspection opened from the history list, shown read-only in place of the phone's
  // live page: {shown, text, back}, in the interface language.
  Q_PROPERTY(QVariantMap stored READ stored NOTIFY storedChanged)

 public:
  // The instance the window's owner gave this engine (window_models.h): every window has its own.
  static ReportView* create(QQmlEngine* engine, QJSEngine*);
  ReportView(App& app, Palette theme, QObject* parent = nullptr);

  bool hideIDs() const { return app.hideIDs(); }
  void setHideIDs(bool hide) { app.setHideIDs(hide); }
  // The phone's name; its marketing name and capacity, " · " between them, as the subtitle. A
  // report without a name has the model as its title and no subtitle.
  QString title() const { return page.title; }
  QString subtitle() const { return page.subtitle; }
  // The bar's and the cards' fixed texts in the report's language.
  QVariantMap texts() const { return page.texts; }
  // {text, color, icon, chips: [{text, color}]}
  QVariantMap verdict() const { return page.verdict; }
  // [{label, value, muted}]
  QVariantList facts() const { return page.facts; }
  qreal factsLabelWidth() const { return page.labelWidth; }
  // {icon, color, fill, border, verdictText, issues: [{text, color}], total, time}
  QVariantMap banner() const { return page.banner; }
  // [{text, width}], width 0 sharing the free width
  QVariantList header() const { return page.header; }
  ReportRows* rows() { return &table; }
  QStringList manual() const { return page.manual; }
  QStringList errors() const { return page.errors; }
  QAbstractItemModel* manualRows() { return &manualItems; }
  QAbstractItemModel* errorRows() { return &errorItems; }
  bool deviceGone() const { return page.gone; }
  QVariantMap changes() const { return page.changes; }
  QString historyNotice() const { return page.notice; }
  QVariantMap stored() const { return page.stored; }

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
  void textsChanged();
  void verdictChanged();
  void factsChanged();
  void factsLabelWidthChanged();
  void bannerChanged();
  void headerChanged();
  void manualChanged();
  void errorsChanged();
  void deviceGoneChanged();
  void changesChanged();
  void historyNoticeChanged();
  void storedChanged();

 private:
  void refresh();
  void rebuild(bool anotherReport);
  void clear();
  // The history's part of the page, from the shown device.
  void updateHistory();
  std::shared_ptr<devState> device() const;
  // The report the page shows for `d`: the stored one while it is open, else the phone's own.
  std::shared_ptr<const inspect::Report> reportOf(const std::shared_ptr<devState>& d) const;

  App& app;
  Palette colors;
  // What the page was last built from; an unrelated change of the controller rebuilds nothing.
  std::shared_ptr<const inspect::Report> shown;
  // Everything the page shows, compared before and after a change to announce what changed.
  struct Page {
    bool masked = false;
    bool gone = false;
    QString title;
    QString subtitle;
    QVariantMap texts;
    QVariantMap verdict;
    QVariantList facts;
    qreal labelWidth = 40;
    QVariantMap banner;
    QVariantList header;
    QStringList manual;
    QStringList errors;
    QVariantMap changes;
    QString notice;
    QVariantMap stored;
  } page;
  void announce(const Page& before);
  ReportRows table;
  VariantRows manualItems, errorItems;
};

}  // namespace velkaro::gui
