/*
 * Copies argv without its first entry, bytes unchanged; argc must be at least 1.
 */
#include "base/program_arguments.h"

namespace velkaro {

std::vector<std::string> programArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace velkaro
