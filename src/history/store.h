// Store: where the history keeps its inspections. One interface, a SQLite file by default or a
// PostgreSQL database that several stations share; every call is one transaction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "history/inspection.h"

namespace velkaro::history {

// The schema this program writes. A store whose schema is newer refuses both reading and
// writing rather than guess at columns it does not know.
inline constexpr int kSchemaVersion = 1;

// What a store is opened for: reading alone never changes a file.
enum class Access { Write, Read };

class Store {
 public:
  virtual ~Store() = default;

  // Stores one inspection; gives its id.
  virtual Result<std::int64_t> add(const Inspection& inspection) = 0;
  // Newest first (by time, then id). `limit` 0 means all; `reports` includes the report JSON.
  virtual Result<std::vector<Inspection>> list(const Filter& filter, std::size_t limit,
                                               bool reports) = 0;
  // One inspection with its report, or none when no inspection has that id.
  virtual Result<std::optional<Inspection>> get(std::int64_t id) = 0;
  // Deletes the filter's inspections, or all when the filter names no phone; gives how many.
  virtual Result<std::int64_t> clear(const Filter& filter) = 0;
  // Ends the statement another thread is running in this store soon, as an error for that
  // thread, so that a window that closes does not wait out a locked table. Safe from any thread.
  virtual void interrupt() = 0;
  // The file or the database, for messages.
  virtual std::string where() const = 0;
};

}  // namespace velkaro::history
