#include "gui/shell.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <utility>

#include "gui/present/error_page.h"
#include "gui/present/history_lines.h"
#include "gui/qt_text.h"
#include "inspect/record/error_text.h"
#include "locales/locales.h"
#include "locales/messages.h"

namespace velkaro::gui {
namespace {

constexpr const char* kTextKeys[] = {
    "appTagline",       "sidebarDevices", "sidebarNoDevice", "sidebarNoDeviceHint",
    "sidebarNoUsbmuxd", "sidebarPrivacy", "pairingTitle",    "pairingHint",
    "errorTitle",       "retry",          "emptyTitle",      "emptySubtitle",
    "emptyStepConnect", "emptyStepTrust", "emptyStepDone",   "fieldLanguage",
};

// The history's controls and their dialog.
constexpr const char* kHistoryTextKeys[] = {
    "settingKeepHistory", "actionClearHistory", "actionCancel",
    "clearHistoryTitle",  "clearHistoryPhone",  "clearHistoryAll",
};

// The verify command, its dialog and the station's lines in the settings.
constexpr const char* kVerifyTextKeys[] = {
    "actionVerifyReport", "verifyDialogTitle", "verifyDialogHint", "verifyOpenFile",
    "verifyCodeLabel",    "verifyCheckCode",   "verifyChecking",   "verifyFactsTitle",
    "actionClose",        "stationTitle",
};

constexpr const char* kPickerOrder[] = {"zh-Hans", "en", "de"};

// The language's name in itself, from ICU's locale data.
std::string autonym(const char* tag) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
  icu::UnicodeString name;
  locale.getDisplayName(locale, name);
  std::string out;
  name.toUTF8String(out);
  return out;
}

}  // namespace

Shell::Shell(App& a, Palette theme, QObject* parent)
    : QObject(parent), app(a), colors(theme), verifyAnswer(a, theme) {
  connect(&app, &App::changed, this, &Shell::refresh);
  updateDevices();
  textMap = makeTexts();
  textsFor = {app.language(), app.historyPlace()};
  announced = values();
}

void Shell::refresh() {
  // Overviews in the current language before anything reads them: the sidebar names every
  // phone from its own. A report is analysed again only for the shown phone; another's is made
  // in the new language when it is shown or copied.
  for (auto& d : app.devices()) d->overviewIn(app.language());
  if (auto d = app.shown()) d->reportIn(app.language());
  updateDevices();
  // The texts follow only the language and where the history is kept: most updates (a phone's
  // progress, a toast) make them not even once.
  if (TextsKey now{app.language(), app.historyPlace()}; now != textsFor) {
    textsFor = std::move(now);
    textMap = makeTexts();
    emit textsChanged();
  }
  const Values before = std::exchange(announced, values());
  announce(before);
  emit changed();
  if (std::string toast = app.takeToast(); !toast.empty()) emit toastShown(q(toast));
}

Shell::Values Shell::values() const {
  return {.windowTitle = windowTitle(),
          .muxError = muxError(),
          .panel = panel(),
          .shownTitle = shownTitle(),
          .shownSubtitle = shownSubtitle(),
          .stepText = stepText(),
          .errorText = errorText(),
          .errorTitle = errorTitle(),
          .muxHint = muxHint(),
          .shownUDID = shownUDID(),
          .clearHistoryQuestion = clearHistoryQuestion(),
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

QVariantMap Shell::makeTexts() const {
  QVariantMap out = catalogueTexts(app.language(), kTextKeys);
  out.insert(catalogueTexts(app.language(), kHistoryTextKeys));
  out.insert(catalogueTexts(app.language(), kVerifyTextKeys));
  out["sidebarPrivacy"] = q(present::privacyNote(app.historyPlace(), app.language()));
  return out;
}

QString Shell::clearHistoryQuestion() const {
  auto d = app.shown();
  return q(present::clearQuestion(d ? d->title(app.language()) : std::string(), app.language()));
}

void Shell::updateDevices() {
  std::vector<DeviceList::Row> rows;
  auto shown = app.shown();
  const std::string& lang = app.language();
  for (const auto& d : app.devices()) {
    std::optional<inspect::Verdict> verdict;
    if (d->report) verdict = d->report->Verdict();
    std::optional<inspect::Status> status;
    if (verdict) status = verdict->Status;
    std::string subtitle = d->subtitle(lang);
    DotLegend legend = dotLegend(lang, d->phase, verdict);
    QString link;
    if (d->gone) {
      subtitle = locales::In(lang).DeviceDisconnected();
      legend = {true, subtitle};
    } else if (d->dev.ConnectionType == "Network") {
      link = QStringLiteral("Wi-Fi");
    }
    DeviceList::Row row;
    row.udid = qId(d->dev.UDID);
    row.title = q(d->title(lang));
    row.subtitle = q(subtitle);
    row.link = link;
    row.dot = d->gone ? colors.muted : dotColor(colors, d->phase, status);
    row.dotHollow = legend.hollow;
    row.dotTip = q(legend.tip);
    row.selected = d == shown;
    rows.push_back(std::move(row));
  }
  deviceRows.update(std::move(rows));
}

// The box's title already says usbmuxd cannot be reached; below it, the cause as the system gave
// it.
QString Shell::muxError() const { return app.muxErr() ? q(app.muxErr()->text()) : QString(); }

QString Shell::muxHint() const {
  return q(present::muxHint(app.language(), present::thisPlatform()));
}

QString Shell::panel() const { return QString::fromLatin1(pageOf(app.shown().get())); }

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

QVariantList Shell::languages() const {
  QVariantList out;
  for (const char* tag : kPickerOrder)
    out.push_back(QVariantMap{{"tag", tag}, {"name", q(autonym(tag))}});
  return out;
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
