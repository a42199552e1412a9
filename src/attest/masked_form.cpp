#include "attest/masked_form.h"

namespace velkaro::attest {

inspect::Mask identifierMask(const inspect::Report& r) { return inspect::masker(true, r); }

}  // namespace velkaro::attest
