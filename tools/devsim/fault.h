// Faults the simulator can put into its replies, so tests see how the client takes bad input.
#pragma once

namespace velkaro::devsim {

enum class ReplyFault {
  None,
  OversizeLength,  // a header announcing 64 MiB + 1 bytes, then the connection closes
  NotPlist,        // a well-framed payload that is no property list
  DropMidMessage,  // the header and half the payload, then the connection closes
};

}  // namespace velkaro::devsim
