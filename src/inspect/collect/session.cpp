/*
 * Lends out the run's one client as a raw pointer that Session keeps owning, so it stays valid
 * only until client() replaces a broken one or close() runs.
 */
#include "inspect/collect/session.h"

#include "inspect/record/step.h"

namespace velkaro::inspect {

Result<lockdown::Client*> Session::client() {
  if (current && !current->Broken()) return current.get();
  close();
  if (lostWith) return fail(*lostWith);
  auto opened = open();
  if (!opened)
    lostWith = stepError(StepReconnect, "", opened.error());
  else if (!*opened)
    lostWith = stepError(StepReconnect, "", Error("opener gave no client"));
  if (lostWith) return fail(*lostWith);
  current = std::move(*opened);
  return current.get();
}

Result<void> Session::perform(const std::function<Result<void>(lockdown::Client&)>& op) {
  VK_ASSIGN_OR_RETURN(lockdown::Client * c, client());
  auto first = op(*c);
  if (first || !c->Broken() || isTimeout(first.error())) return first;
  // Since c is broken, this call closes and frees it: c must not be used from here on, only the
  // new pointer.
  auto again = client();
  if (!again) return first;
  return op(**again);
}

void Session::close() {
  if (!current) return;
  (void)current->Close();
  current.reset();
}

}  // namespace velkaro::inspect
