// The one way a typed view object changes a property: the field takes the new value and the
// property's own signal goes out, only when the value differs.
#pragma once

#include <utility>

namespace velkaro::gui {

template <typename Owner, typename T>
void setField(Owner* owner, T& field, T value, void (Owner::*changed)()) {
  if (field == value) return;
  field = std::move(value);
  emit(owner->*changed)();
}

}  // namespace velkaro::gui
