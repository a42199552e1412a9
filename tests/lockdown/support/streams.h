// The shared stream helpers, visible in this package's test namespace.
#pragma once

#include "support/streams.h"

namespace velkaro::lockdown::testing {
using namespace velkaro::test_support;
}  // namespace velkaro::lockdown::testing
