// The window mode of a build without the window (the Windows cross build): it says so and names
// the command-line modes instead of failing silently.
#include <cstdio>

#include "cli/console.h"
#include "cli/window_mode.h"
#include "locales/messages.h"

namespace velkaro::cli {

int runWindow(const std::string& lang, const Io& io) {
  useParentConsole();
  const std::string sentence = locales::In(lang).CliNoWindow();
  if (showOutsideConsole(sentence)) return 1;
  const std::string text = sentence + "\n";
  std::fwrite(text.data(), 1, text.size(), io.err);
  std::fflush(io.err);
  return 1;
}

}  // namespace velkaro::cli
