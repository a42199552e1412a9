// Faults the simulator can put into its replies, so tests see how the client takes bad input.
#pragma once

namespace velkaro::devsim {

enum class ReplyFault {
  None,
  OversizeLength,  // a header announcing 64 MiB + 1 bytes, then the connection closes
  NotPlist,        // a well-framed payload that is no property list
  DropMidMessage,  // the header and half the payload, then the connection closes
};

// Faults of a phone's lockdown service; each lasts until it is set back to None.
enum class LockdownFault {
  None,
  WrongDeviceCertificate,  // sessions present a certificate the pair record's root did not sign
  OtherKeyEcho,            // GetValue replies name another key than the one asked for
  NotTLS,                  // plain bytes instead of a TLS handshake after StartSession
  DropMidReply,            // half of a reply, then the connection closes
};

}  // namespace velkaro::devsim

namespace velkaro::devsim {

// What the simulator does at one exchange (one reply on any connection of any phone: a
// multiplexer reply, a lockdown reply, a relay reply, an AFC answer, each installation-proxy or
// MCInstall reply, the crash mover's ping).
enum class ExchangeFault {
  None,
  Drop,   // close the connection instead of replying
  Stall,  // hold the reply and keep the connection open until the client gives up or we stop
};

}  // namespace velkaro::devsim
