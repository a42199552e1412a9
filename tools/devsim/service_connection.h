// ServiceConnection: one host connection to a phone's device service, as the service handlers
// see it. Every reply is one exchange of the simulator (latency, planned drops and stalls), and
// what a correct host would never send is reported as a protocol error of the simulator.
#pragma once

#include <optional>
#include <string>

#include "base/bytes.h"
#include "base/stream.h"
#include "devsim/phone.h"
#include "devsim/simulator.h"
#include "plistx/value.h"

namespace velkaro::devsim {

class ServiceConnection {
 public:
  ServiceConnection(Simulator& sim, const Phone& phone, Stream& stream, std::string service)
      : phone(phone), stream(stream), sim(sim), service(std::move(service)) {}

  // The next framed request; nothing when the host closed the connection or it broke (a request
  // that is no property list is reported first).
  std::optional<plistx::Dictionary> readRequest();
  // One framed reply or raw bytes as one exchange; false when the connection is to end.
  bool reply(const plistx::Dictionary& answer);
  bool replyBytes(ByteView bytes);
  void protocolError(const std::string& what);

  const Phone& phone;
  Stream& stream;

 private:
  // Replies go through the simulator's exchange count; handlers never reach it directly.
  Simulator& sim;
  std::string service;
};

}  // namespace velkaro::devsim
