#include "gui/startup/renderer_choice.h"

namespace velkaro::gui {

// Qt draws with Direct3D on Windows, which falls back to its own software adapter by itself.
void chooseRenderer() {}

}  // namespace velkaro::gui
