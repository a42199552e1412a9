// Where the history lives: VELKARO_HISTORY names a file, "off" or a PostgreSQL server (a URL or
// libpq's key=value list); without it the
// history is history.sqlite3 in the user's data folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"

namespace velkaro::history {

using Env = std::function<std::optional<std::string>(std::string_view)>;

struct Location {
  enum class Kind { Off, File, Postgres };
  Kind kind = Kind::Off;
  std::filesystem::path file{};  // Kind::File
  std::string url{};             // Kind::Postgres: the connection setting as given
};

// From VELKARO_HISTORY, else the platform's data folder. An error when neither gives a place
// (no home folder); the caller warns and stores nothing.
Result<Location> historyLocation(const Env& env);

// The platform's folder for the program's data: $XDG_DATA_HOME/velkaro, else
// ~/.local/share/velkaro; %LOCALAPPDATA%\Velkaro on Windows.
Result<std::filesystem::path> dataFolder(const Env& env);

}  // namespace velkaro::history
