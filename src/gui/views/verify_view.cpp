#include "gui/views/verify_view.h"

#include "gui/views/qt_text.h"
#include "locales/messages.h"

namespace velkaro::gui {
namespace {

QStringList listOf(const std::vector<std::string>& lines) {
  QStringList out;
  for (const std::string& l : lines) out.push_back(q(l));
  return out;
}

}  // namespace

VerifyView::VerifyView(App& a, Palette theme, QObject* parent)
    : QObject(parent), app(a), colors(theme) {
  connect(&app, &App::verifyChanged, this, &VerifyView::refresh);
  connect(&app, &App::languageChanged, this, &VerifyView::refresh);
  refresh();
}

std::optional<present::VerifyAnswer> VerifyView::answer() const {
  const auto& c = app.checkedReport();
  if (!c) return std::nullopt;
  const std::string lang = app.language();
  if (c->unreadable) return present::unreadableAnswer(c->name, *c->unreadable, lang);
  const auto m = locales::In(lang);
  const std::string source = c->name.empty() ? m.VerifyCheckedCode() : m.VerifyCheckedFile(c->name);
  return present::verifyAnswer(c->verification, c->trusted, source, lang);
}

void VerifyView::refresh() {
  auto now = answer();
  if (now != shown || app.verifying() != wasBusy) {
    shown = std::move(now);
    wasBusy = app.verifying();
    emit answerChanged();
  }
  const attest::Station* own = app.ownStation();
  QStringList lines =
      own ? listOf(present::stationLines(own->name, own->fingerprint, app.language()))
          : QStringList();
  if (lines != stationText) {
    stationText = std::move(lines);
    emit stationChanged();
  }
}

QString VerifyView::headline() const { return shown ? q(shown->headline) : QString(); }
QColor VerifyView::headlineColor() const {
  return shown ? paintColor(colors, shown->paint) : colors.text;
}
QStringList VerifyView::signer() const { return shown ? listOf(shown->signer) : QStringList(); }
QStringList VerifyView::facts() const { return shown ? listOf(shown->facts) : QStringList(); }
QString VerifyView::note() const { return shown ? q(shown->note) : QString(); }
QString VerifyView::trust() const { return shown ? q(shown->trust) : QString(); }
QColor VerifyView::trustColor() const {
  return shown ? paintColor(colors, shown->trustPaint) : colors.text;
}

}  // namespace velkaro::gui
