// ReplyBudget: how many bytes of device answers one run keeps in all, so that a phone answering
// every request with tens of megabytes cannot make the host use up its memory.
#pragma once

#include <cstddef>

#include "base/error.h"
#include "plistx/value.h"

namespace velkaro::inspect {

// Kept answers of one report run, in bytes as plistx::Footprint counts them. A real phone's
// answers come to a few megabytes; the report holds each answer again as text and the JSON form
// once more, so this keeps a run well under a gigabyte.
inline constexpr std::size_t kRunReplyBudget = 128u << 20;
// The dump holds no report, but counts each answer twice (it keeps two copies of each).
inline constexpr std::size_t kDumpReplyBudget = 512u << 20;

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
