// Whether an output stream is a terminal, and how wide it is, for the live progress block.
#pragma once

#include <cstddef>
#include <cstdio>

namespace velkaro::cli {

bool isTerminal(std::FILE* f);

// The terminal's width in columns; 80 when it does not say.
std::size_t terminalColumns(std::FILE* f);

// The terminal's height in lines; 24 when it does not say.
std::size_t terminalRows(std::FILE* f);

}  // namespace velkaro::cli
