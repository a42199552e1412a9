// One host connection of a phone's lockdown service (internal to the service's sources).
#pragma once

#include <memory>
#include <string>

#include "base/stream.h"
#include "devsim/lockdown_service.h"

namespace velkaro::devsim {

struct LockdownService::Connection {
  explicit Connection(Stream& s) : plain(s) {}
  Stream& current() { return tls ? *tls : plain; }

  Stream& plain;
  std::unique_ptr<Stream> tls;  // while a session runs
  std::string sessionID;        // empty while no session runs
  std::string hostID;           // the session's host
  Host host;                    // what that host paired with
};

}  // namespace velkaro::devsim
