// How the window draws. Where OpenGL can only be a software rasteriser (no graphics device the
// program may use: a virtual machine without 3D, a container, a server's virtual display), Qt
// Quick's own software renderer draws this window of text and flat shapes in about half the
// memory and without compiling shaders at the first start; elsewhere Qt's default stays (OpenGL,
// or Direct3D on Windows).
#pragma once

#include <string>

class QQuickWindow;

namespace velkaro::gui {

// What tells, without loading an OpenGL driver (which costs 50 MiB and 60 ms when it is Mesa's
// LLVM-based rasteriser), whether OpenGL here would draw on a graphics device.
struct GraphicsHints {
  bool renderNode = false;     // a /dev/dri/renderD* the program may open for reading and writing
  bool nvidia = false;         // NVIDIA's own driver's device, which has no render node
  std::string alwaysSoftware;  // LIBGL_ALWAYS_SOFTWARE, Mesa's switch to its software rasteriser
};

// Whether OpenGL with these hints can only draw in software.
bool openGLOnlyInSoftware(const GraphicsHints& hints);

// What draws a shown window, in a word for traces and benchmarks: "software", "opengl",
// "direct3d11", ...
const char* rendererOf(QQuickWindow& window);

// Chooses the renderer before the first window is made; needs the application object. A choice
// the person made through Qt's own settings (QT_QUICK_BACKEND, QSG_RHI_BACKEND) stands.
void chooseRenderer();

}  // namespace velkaro::gui
