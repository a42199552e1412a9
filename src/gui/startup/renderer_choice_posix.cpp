#include <unistd.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <filesystem>

#include "gui/startup/renderer_choice.h"

namespace velkaro::gui {

namespace {

bool mayOpen(const std::filesystem::path& device) {
  return ::access(device.c_str(), R_OK | W_OK) == 0;
}

GraphicsHints graphicsHintsHere() {
  GraphicsHints hints;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().starts_with("renderD") && mayOpen(entry.path()))
      hints.renderNode = true;
  hints.nvidia = mayOpen("/dev/nvidiactl");
  hints.alwaysSoftware = qEnvironmentVariable("LIBGL_ALWAYS_SOFTWARE").toStdString();
  return hints;
}

}  // namespace

void chooseRenderer() {
  if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
    return;
  // Only the desktop's own displays: the tests' offscreen platform draws as Qt chooses.
  QString platform = QGuiApplication::platformName();
  if (platform != "xcb" && platform != "wayland") return;
  if (!openGLOnlyInSoftware(graphicsHintsHere())) return;
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  // Painting on its own thread, as with OpenGL, keeps a click from waiting for the pixels.
  if (!qEnvironmentVariableIsSet("QSG_RENDER_LOOP")) qputenv("QSG_RENDER_LOOP", "threaded");
}

}  // namespace velkaro::gui
