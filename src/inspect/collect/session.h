// Session: the lockdown connection of one collection run. It opens a client on first use,
// replaces one that broke, and retries an operation once when the connection broke under it.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "base/error.h"
#include "inspect/collect/opener.h"
#include "inspect/collect/reply_budget.h"
#include "lockdown/client.h"

namespace velkaro::inspect {

class Session {
 public:
  explicit Session(Opener open) : open(std::move(open)) {}
  ~Session() { close(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The current client when it is usable, else a new one from the opener (a broken one is
  // closed first). An opener failure gives a StepReconnect error, also for the first client.
  // Once the opener failed, every later call gives that error without asking it again: a
  // phone whose lockdown service hangs would otherwise cost one opening deadline per read.
  Result<lockdown::Client*> client();

  // The StepReconnect error of the opening that failed, once one has.
  const std::optional<Error>& lost() const { return lostWith; }

  // Runs one device operation. When it fails because the connection broke, for any reason but a
  // time-out, it runs once more on a new client and gives that result; when no new client can
  // be had, the first error stands. A time-out is not retried: the device may still be working
  // on the request, and asking again would wait as long a second time.
  Result<void> perform(const std::function<Result<void>(lockdown::Client&)>& op);

  // Closes the current client, if any.
  void close();

  // What the run keeps of the device's answers.
  ReplyBudget& budget() { return kept; }

 private:
  Opener open;
  ReplyBudget kept;
  std::unique_ptr<lockdown::Client> current;
  std::optional<Error> lostWith;
};

}  // namespace velkaro::inspect
