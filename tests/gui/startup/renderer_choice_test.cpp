// Which machines get Qt Quick's software renderer: those where OpenGL could only be Mesa's
// software rasteriser, judged without loading a driver.
#include "gui/startup/renderer_choice.h"

#include <gtest/gtest.h>

namespace velkaro::gui {
namespace {

TEST(RendererChoice, SoftwareOnlyWhereNoGraphicsDeviceCanDrawOrMesaIsToldTo) {
  struct Case {
    const char* what;
    GraphicsHints hints;
    bool software;
  } cases[] = {
      {"a graphics card's render node", {true, false, ""}, false},
      {"NVIDIA's driver, which has no render node", {false, true, ""}, false},
      {"no device at all: a server, a container, a VM without 3D", {false, false, ""}, true},
      {"a card, but Mesa told to draw in software", {true, false, "1"}, true},
      {"Mesa's other yes", {true, false, "TRUE"}, true},
      {"Mesa's no", {true, false, "0"}, false},
      {"a value Mesa reads as no", {true, false, "maybe"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(openGLOnlyInSoftware(c.hints), c.software);
  }
}

}  // namespace
}  // namespace velkaro::gui
