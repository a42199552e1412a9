// Fault: what the simulator can break on purpose, so tests see how the client takes bad input.
// One kind for every place a fault is planned; each place acts on the kinds that fit it and
// replies normally on the others.
#pragma once

namespace velkaro::devsim {

enum class Fault {
  None,
  // At one exchange (one reply on any connection of any phone: a multiplexer reply, a lockdown
  // reply, a relay reply, an AFC answer, each installation-proxy or MCInstall reply, the crash
  // mover's ping), planned with Simulator::planExchangeFault:
  Drop,   // close the connection instead of replying
  Stall,  // hold the reply and keep the connection open until the client gives up or we stop
  // In multiplexer replies (Simulator::injectFault) and lockdown replies (setFault):
  DropMidReply,  // the header and half the payload, then the connection closes
  // In multiplexer replies only:
  OversizeLength,  // a header announcing 64 MiB + 1 bytes, then the connection closes
  NotPlist,        // a well-framed payload that is no property list
  // In a phone's lockdown service, lasting until set back to None (LockdownService::setFault):
  WrongDeviceCertificate,  // sessions present a certificate the pair record's root did not sign
  OtherKeyEcho,            // GetValue replies name another key than the one asked for
  NotTLS,                  // plain bytes instead of a TLS handshake after StartSession
};

}  // namespace velkaro::devsim
