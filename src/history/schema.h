// The history's schema as a list of migrations: step i takes a database from version i to i+1.
// Both stores apply the same steps; only the column types of the two engines differ.
#pragma once

#include <string>
#include <vector>

namespace velkaro::history {

enum class Engine { SQLite, PostgreSQL };

// The statements of each step, in order; steps().size() is the current schema version.
std::vector<std::vector<std::string>> migrations(Engine engine);

}  // namespace velkaro::history
