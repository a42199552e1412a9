// The one place where signing takes masked forms from the masking of the report forms, so that
// an attested masked value is always the one the masked page shows.
#pragma once

#include "inspect/analysis/report.h"
#include "inspect/report/mask.h"

namespace velkaro::attest {

// The mask function of a masked report: identifiers of `r` in any text become their masked form.
inspect::Mask identifierMask(const inspect::Report& r);

}  // namespace velkaro::attest
