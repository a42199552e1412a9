#include "gui/startup/window_session.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlContext>
#include <QSettings>

#include "gui/drawn/icons.h"
#include "gui/startup/history_setting.h"
#include "gui/startup/window_module.h"
#include "gui/views/window_models.h"
#include "locales/locales.h"

namespace velkaro::gui {

Result<std::unique_ptr<WindowSession>> WindowSession::open(const std::string& lang,
                                                           const usbmux::Settings& mux,
                                                           std::optional<Palette> theme) {
  std::unique_ptr<WindowSession> s(new WindowSession);
  // A remembered choice wins; a language the window has no texts for shows, and says, English.
  const std::string language =
      locales::ChooseLanguage({QSettings().value("language").toString().toStdString(), lang});

  Environment env;
  env.mux = mux;
  env.setClipboard = [](const std::string& text) -> Result<void> {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return fail("no clipboard");
    clipboard->setText(QString::fromStdString(text));
    return {};
  };
  env.saveDialog = s->dialogs.opener();
  env.openUrl = [](const std::string& url) -> Result<void> {
    if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(url))))
      return fail("no browser opened " + url);
    return {};
  };
  // The chosen language is remembered for the next start.
  env.languageChanged = [writer = &s->settings](const std::string& tag) {
    writer->set("language", QString::fromStdString(tag));
  };
  env.history = processEnvironment();
  rememberHistorySetting(env, s->settings);
  s->controller = std::make_unique<App>(language, env);
  QPalette palette = QGuiApplication::palette();
  if (!theme)
    theme = themeForPalette(palette.color(QPalette::Window), palette.color(QPalette::WindowText));
  s->colors = std::make_unique<Theme>(*theme);
  s->view = std::make_unique<Shell>(*s->controller, *theme);
  s->overviewView = std::make_unique<OverviewView>(*s->controller, *theme);
  s->reportView = std::make_unique<ReportView>(*s->controller, *theme);
  s->place = std::make_unique<WindowPlace>("main");

  s->engine = std::make_unique<QQmlApplicationEngine>();
  s->engine->addImageProvider("icons", new IconProvider);
  exposeWindowModels(*s->engine, {s->view.get(), s->overviewView.get(), s->reportView.get(),
                                  &s->dialogs, s->place.get(), s->colors.get()});
  useWindowModule(*s->engine);
  s->engine->load(mainWindowFile());
  if (s->engine->rootObjects().isEmpty()) return fail("gui: the window could not be made");
  s->win = qobject_cast<QQuickWindow*>(s->engine->rootObjects().front());
  if (!s->win) return fail("gui: the window could not be made");
  return s;
}

}  // namespace velkaro::gui
