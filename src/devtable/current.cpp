#include "devtable/current.h"

#include <atomic>

#include "devtable/builtin.h"

namespace velkaro::devtable {
namespace {

std::atomic<const Table*> current{nullptr};

}  // namespace

void SetCurrent(Table table) {
  // Readers may hold references for the life of the process, so a table once set is never
  // freed.
  current.store(new Table(std::move(table)), std::memory_order_release);
}

const Table& Current() {
  const Table* t = current.load(std::memory_order_acquire);
  return t != nullptr ? *t : Builtin();
}

}  // namespace velkaro::devtable
