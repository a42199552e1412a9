#include "gui/startup/run.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include "base/start_trace.h"
#include "gui/startup/renderer_choice.h"
#include "gui/startup/window_session.h"

namespace velkaro::gui {

Result<void> Run(const std::string& lang, const usbmux::Settings& mux, int argc, char** argv) {
  QGuiApplication application(argc, argv);
  QGuiApplication::setOrganizationName("Velkaro");
  QGuiApplication::setApplicationName("Velkaro");
  // Ties the window to the installed desktop entry (velkaro.desktop), so the desktop shows its
  // icon and groups it with the menu item.
  QGuiApplication::setDesktopFileName("velkaro");
  chooseRenderer();
  startTrace("application made");
  VK_ASSIGN_OR_RETURN(auto session, WindowSession::open(lang, mux));
  startTrace("window made");
  if (startTraceOn())
    QObject::connect(session->window(), &QQuickWindow::frameSwapped, [window = session->window()] {
      startTraceEnd("first frame", rendererOf(*window));
    });
  // Device calls in progress at exit are not waited for; the process ends right after.
  session->app().setDetachOnExit(true);
  session->app().startWatching();
  int status = QGuiApplication::exec();
  if (status != 0) return fail("gui: the event loop ended with status " + std::to_string(status));
  return {};
}

}  // namespace velkaro::gui
