#include "attest/masked_form.h"

namespace velkaro::attest {

inspect::Mask identifierMask(bool masked) { return inspect::masker(masked); }

std::string shownIdentifier(inspect::IdKind kind, std::string_view value, bool masked) {
  if (value.empty() || !masked) return std::string(value);
  return inspect::maskedForm(kind, value);
}

}  // namespace velkaro::attest
