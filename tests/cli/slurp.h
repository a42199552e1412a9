// Reads back what a mode wrote to one of the temporary files that stand in for its output
// streams in the tests, and closes the file.
#pragma once

#include <cstdio>
#include <string>

namespace velkaro::cli {

inline std::string slurp(std::FILE* f) {
  std::rewind(f);
  std::string s;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
  std::fclose(f);
  return s;
}

}  // namespace velkaro::cli
