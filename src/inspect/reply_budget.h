// ReplyBudget: how many bytes of device answers one run keeps in all, so that a phone answering
// every request with tens of megabytes cannot make the host use up its memory.
#pragma once

#include <cstddef>

#include "base/error.h"
#include "plistx/value.h"

namespace velkaro::inspect {

// Kept answers of one report run or one dump, in bytes as plistx::Footprint counts them.
inline constexpr std::size_t kRunReplyBudget = 256u << 20;

class ReplyBudget {
 public:
  explicit ReplyBudget(std::size_t limit = kRunReplyBudget) : limit(limit) {}

  // Counts an answer that is to be kept. Past the limit nothing is counted and the answer is
  // to be dropped: a services::TooLarge error.
  Result<void> keep(const plistx::Value& answer);
  Result<void> keep(const plistx::Dictionary& answer);

 private:
  Result<void> keepBytes(std::size_t bytes);

  std::size_t limit;
  std::size_t used = 0;
};

}  // namespace velkaro::inspect
