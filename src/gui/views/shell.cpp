#include "gui/views/shell.h"

#include <algorithm>
#include <utility>

#include "gui/present/report/error_page.h"
#include "gui/present/report/history_lines.h"
#include "gui/views/device_dot.h"
#include "gui/views/qt_text.h"
#include "inspect/record/error_text.h"
#include "locales/locales.h"
#include "locales/messages.h"

namespace velkaro::gui {
namespace {

constexpr const char* kPickerOrder[] = {"zh-Hans", "en", "de"};

}  // namespace

Shell::Shell(App& a, Palette theme, QObject* parent)
    : QObject(parent), app(a), colors(theme), verifyAnswer(a, theme) {
  connect(&app, &App::languageChanged, this, [this] {
    refreshTexts();
    updateDevices();
    refreshValues();
  });
  connect(&app, &App::devicesChanged, this, [this] {
    updateDevices();
    refreshValues();
  });
  // One phone's progress remakes its row, and the main pane's values only when it is shown.
  connect(&app, &App::deviceChanged, this, [this](const QString& udid) {
    updateDevice(udid);
    if (udid == announced.shownUDID) refreshValues();
  });
  connect(&app, &App::shownChanged, this, [this] {
    updateDevices();
    refreshValues();
  });
  connect(&app, &App::historyListChanged, this, [this] {
    refreshTexts();
    refreshValues();
  });
  connect(&app, &App::optionsChanged, this, &Shell::refreshValues);
  connect(&app, &App::muxErrorChanged, this, &Shell::refreshValues);
  connect(&app, &App::toastChanged, this, [this] {
    if (!app.lastToast().empty()) emit toastShown(q(app.lastToast()));
  });
  updateDevices();
  textsFor = {app.language(), app.historyPlace()};
  words.fill(textsFor.lang, textsFor.place);
  announced = values();
}

void Shell::refreshTexts() {
  // The texts follow only the language and where the history is kept.
  TextsKey now{app.language(), app.historyPlace()};
  if (now == textsFor) return;
  textsFor = std::move(now);
  words.fill(textsFor.lang, textsFor.place);
}

void Shell::refreshValues() {
  const Values before = std::exchange(announced, values());
  announce(before);
}

Shell::Values Shell::values() const {
  return {.windowTitle = windowTitle(),
          .muxError = muxError(),
          .shownTitle = shownTitle(),
          .shownSubtitle = shownSubtitle(),
          .stepText = stepText(),
          .errorText = errorText(),
          .errorTitle = errorTitle(),
          .muxHint = muxHint(),
          .shownUDID = shownUDID(),
          .clearHistoryQuestion = clearHistoryQuestion(),
          .panel = panel(),
          .languageIndex = languageIndex(),
          .shownIndex = shownIndex(),
          .historyShown = historyShown(),
          .keepHistory = keepHistory(),
          .retryShown = retryShown()};
}

void Shell::announce(const Values& before) {
  const Values& now = announced;
  if (before.windowTitle != now.windowTitle) emit windowTitleChanged();
  if (before.muxError != now.muxError) emit muxErrorChanged();
  if (before.panel != now.panel) emit panelChanged();
  if (before.shownTitle != now.shownTitle) emit shownTitleChanged();
  if (before.shownSubtitle != now.shownSubtitle) emit shownSubtitleChanged();
  if (before.stepText != now.stepText) emit stepTextChanged();
  if (before.errorText != now.errorText) emit errorTextChanged();
  if (before.errorTitle != now.errorTitle) emit errorTitleChanged();
  if (before.muxHint != now.muxHint) emit muxHintChanged();
  if (before.shownUDID != now.shownUDID) emit shownUDIDChanged();
  if (before.clearHistoryQuestion != now.clearHistoryQuestion) emit clearHistoryQuestionChanged();
  if (before.languageIndex != now.languageIndex) emit languageIndexChanged();
  if (before.shownIndex != now.shownIndex) emit shownIndexChanged();
  if (before.historyShown != now.historyShown) emit historyShownChanged();
  if (before.keepHistory != now.keepHistory) emit keepHistoryChanged();
  if (before.retryShown != now.retryShown) emit retryShownChanged();
}

QString Shell::windowTitle() const { return q(app.windowTitle()); }

QString Shell::clearHistoryQuestion() const {
  auto d = app.shown();
  return q(present::clearQuestion(d ? d->title(app.language()) : std::string(), app.language()));
}

DeviceList::Row Shell::rowOf(const devState& d) const {
  const std::string& lang = app.language();
  std::optional<inspect::Verdict> verdict;
  if (d.report) verdict = d.report->Verdict();
  std::optional<inspect::Status> status;
  if (verdict) status = verdict->Status;
  std::string subtitle = d.subtitle(lang);
  DotLegend legend = dotLegend(lang, d.phase, verdict);
  QString link;
  if (d.gone) {
    subtitle = locales::In(lang).DeviceDisconnected();
    legend = {true, subtitle};
  } else if (d.dev.ConnectionType == "Network") {
    link = QStringLiteral("Wi-Fi");
  }
  DeviceList::Row row;
  row.udid = qId(d.dev.UDID);
  row.title = q(d.title(lang));
  row.subtitle = q(subtitle);
  row.link = link;
  row.dot = d.gone ? colors.muted : dotColor(colors, d.phase, status);
  row.dotHollow = legend.hollow;
  row.dotTip = q(legend.tip);
  row.selected = &d == app.shown().get();
  return row;
}

void Shell::updateDevices() {
  std::vector<DeviceList::Row> rows;
  for (const auto& d : app.devices()) rows.push_back(rowOf(*d));
  deviceRows.update(std::move(rows));
}

void Shell::updateDevice(const QString& udid) {
  const auto& list = app.devices();
  // The rows stand in the controller's order; a phone that came or went is told by the list.
  if (static_cast<int>(list.size()) != deviceRows.count()) return updateDevices();
  std::vector<DeviceList::Row> rows;
  rows.reserve(list.size());
  for (int i = 0; i < deviceRows.count(); ++i) {
    const auto& d = *list[static_cast<std::size_t>(i)];
    rows.push_back(qId(d.dev.UDID) == udid ? rowOf(d) : deviceRows.at(i));
  }
  deviceRows.update(std::move(rows));
}

// The box's title already says usbmuxd cannot be reached; below it, the cause as the system gave
// it.
QString Shell::muxError() const { return app.muxErr() ? q(app.muxErr()->text()) : QString(); }

QString Shell::muxHint() const {
  return q(present::muxHint(app.language(), present::thisPlatform()));
}

Shell::Panel Shell::panel() const {
  const std::string_view page = pageOf(app.shown().get());
  if (page == "busy") return Busy;
  if (page == "pairing") return Pairing;
  if (page == "error") return Error;
  if (page == "overview") return Overview;
  if (page == "report") return Report;
  return Welcome;
}

QString Shell::shownTitle() const {
  auto d = app.shown();
  return d ? q(d->title(app.language())) : QString();
}

QString Shell::shownSubtitle() const {
  auto d = app.shown();
  return d ? q(d->subtitle(app.language())) : QString();
}

QString Shell::stepText() const {
  auto d = app.shown();
  return d && d->step ? q(d->step(app.language())) : QString();
}

QString Shell::busyText() const { return stepText() + QStringLiteral("…"); }

QString Shell::errorText() const {
  auto d = app.shown();
  return d && d->err ? q(inspect::ErrorText(app.language(), *d->err)) : QString();
}

QString Shell::errorTitle() const {
  auto d = app.shown();
  if (d && d->cut)
    return q(present::cutText(app.language(), *d->cut == Cut::Unplugged, d->title(app.language())));
  if (!d || !d->err) return q(locales::In(app.language()).ErrorTitle());
  return q(
      present::errorTitle(app.language(), *d->err, d->title(app.language()), d->info != nullptr));
}

int Shell::languageIndex() const {
  for (int i = 0; i < 3; ++i)
    if (!locales::Match({app.language()}, {kPickerOrder[i]}).empty()) return i;
  return -1;
}

QString Shell::icon(const QString& name, const QColor& color) const {
  return QStringLiteral("image://icons/%1/%2").arg(name, color.name(QColor::HexArgb).mid(1));
}

void Shell::select(const QString& udid) { app.select(udid.toStdString()); }

int Shell::shownIndex() const {
  const auto& list = app.devices();
  auto it = std::find(list.begin(), list.end(), app.shown());
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Shell::selectAdjacent(int step) {
  const auto& list = app.devices();
  if (list.empty()) return;
  const int last = static_cast<int>(list.size()) - 1;
  const int to = std::clamp(shownIndex() + step, 0, last);
  app.select(list[static_cast<std::size_t>(to)]->dev.UDID);
}

void Shell::chooseLanguage(int index) {
  if (index < 0 || index >= 3) return;
  app.setLocale(kPickerOrder[index]);
}

void Shell::retry() { app.retry(app.shown()); }

bool Shell::retryShown() const {
  auto d = app.shown();
  return !(d && d->gone);
}

bool Shell::historyShown() const { return app.historyPlace() != history::Location::Kind::Off; }

QString Shell::shownUDID() const {
  auto d = app.shown();
  return d ? qId(d->dev.UDID) : QString();
}

void Shell::clearHistory(const QString& udid) { app.clearHistory(udid.toStdString()); }

}  // namespace velkaro::gui
