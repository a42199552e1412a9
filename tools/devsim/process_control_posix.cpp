/*
 * Blocks SIGINT and SIGTERM and later takes one with sigwait(), so no signal handler is involved.
 * A signal arriving between the two calls stays pending and ends the wait at once.
 */
#include <signal.h>
#include <stdlib.h>

#include "devsim/process_control.h"

namespace velkaro::devsim {
namespace {

sigset_t stopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

void prepareStop() {
  const sigset_t set = stopSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void waitForStop() {
  const sigset_t set = stopSignals();
  int sig = 0;
  sigwait(&set, &sig);
}

Result<std::filesystem::path> makeTemporaryFolder(std::string_view prefix) {
  std::string tmpl = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
  // mkdtemp() replaces the six X characters in place, so tmpl then holds the real name.
  if (!::mkdtemp(tmpl.data())) return fail("make temporary folder");
  return std::filesystem::path(tmpl);
}

}  // namespace velkaro::devsim
