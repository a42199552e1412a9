#include "inspect/record/yes_no.h"

#include "locales/messages.h"

namespace velkaro::inspect {

std::string yesNo(std::string_view lang, bool value, bool known) {
  if (!known) return {};
  const auto m = locales::In(lang);
  return value ? m.ValueYes() : m.ValueNo();
}

}  // namespace velkaro::inspect
