/*
 * Measures answers by their footprint and counts them against one limit per run.
 */
#include "inspect/collect/reply_budget.h"

#include "plistx/footprint.h"
#include "services/errors.h"

namespace velkaro::inspect {

Result<void> ReplyBudget::keep(const plistx::Value& answer) {
  return keepBytes(plistx::Footprint(answer));
}

Result<void> ReplyBudget::keep(const plistx::Dictionary& answer) {
  return keepBytes(plistx::Footprint(answer));
}

Result<void> ReplyBudget::keepBytes(std::size_t bytes) {
  // used never exceeds limit, so the subtraction cannot wrap. With limit 100 and used 90, 10 fits;
  // 11 fails.
  if (bytes > limit - used)
    return fail(services::tooLarge({services::TooLarge::What::Answers, 0, limit}));
  used += bytes;
  return {};
}

}  // namespace velkaro::inspect
