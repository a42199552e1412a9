#include "gui/startup/renderer_choice.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QString>

namespace velkaro::gui {

bool openGLOnlyInSoftware(const GraphicsHints& hints) {
  // Mesa's yes; it reads any other value as no.
  QString forced = QString::fromStdString(hints.alwaysSoftware).toLower();
  if (forced == "1" || forced == "true" || forced == "yes") return true;
  return !hints.renderNode && !hints.nvidia;
}

const char* rendererOf(QQuickWindow& window) {
  QSGRendererInterface* renderer = window.rendererInterface();
  if (renderer == nullptr) return "none";
  switch (renderer->graphicsApi()) {
    case QSGRendererInterface::Software:
      return "software";
    case QSGRendererInterface::OpenGL:
      return "opengl";
    case QSGRendererInterface::Direct3D11:
      return "direct3d11";
    case QSGRendererInterface::Vulkan:
      return "vulkan";
    case QSGRendererInterface::Metal:
      return "metal";
    default:
      return "other";
  }
}

}  // namespace velkaro::gui
