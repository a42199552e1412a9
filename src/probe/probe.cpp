#include "probe/probe.h"

#include "base/bytes.h"
#include "base/write_file.h"
#include "inspect/collect/reply_budget.h"
#include "lockdown/errors.h"
#include "plistx/plist.h"

namespace velkaro::probe {
namespace {

std::string errorStatus(const Error& err) { return "error: " + err.text(); }

void askLockdown(lockdown::Client& client, Report& report, inspect::ReplyBudget& budget) {
  for (const std::string& key : Keys()) {
    auto value = client.GetValue("", key);
    KeyResult r{std::string(kSourceLockdown), key, "ok", {}};
    if (value) {
      if (auto kept = budget.keep(*value); !kept) value = fail(kept.error());
    }
    if (value)
      r.Value = std::move(*value);
    else
      r.Status =
          is(value.error(), lockdown::ErrValueMissing) ? "missing" : errorStatus(value.error());
    report.Keys.push_back(std::move(r));
    // A broken connection would fail every later key at once; the relay still answers.
    if (client.Broken()) return;
  }
}

void askGestalt(services::DiagnosticsClient& relay, Report& report, inspect::ReplyBudget& budget) {
  const std::vector<std::string> keys(Keys().begin(), Keys().end());
  auto answer = relay.MobileGestalt(keys);
  if (answer) {
    if (auto kept = budget.keep(*answer); !kept) answer = fail(kept.error());
  }
  if (!answer) {
    report.Keys.push_back(
        {std::string(kSourceGestalt), "*", errorStatus(answer.error()), plistx::Value()});
    return;
  }
  for (const std::string& key : keys) {
    const plistx::Value* v = plistx::find(*answer, key);
    report.Keys.push_back({std::string(kSourceGestalt), key, v != nullptr ? "ok" : "missing",
                           v != nullptr ? *v : plistx::Value()});
  }
}

std::int64_t registryEntries(const plistx::Dictionary& reply) {
  const plistx::Value* diagnostics = plistx::find(reply, "Diagnostics");
  if (diagnostics == nullptr) return 0;
  const plistx::Value* registry = plistx::Path(*diagnostics, {"IORegistry"});
  const plistx::Dictionary* d = registry != nullptr ? plistx::Dict(*registry) : nullptr;
  return d != nullptr ? static_cast<std::int64_t>(d->size()) : 0;
}

void sendQueries(services::DiagnosticsClient& relay, Report& report, plistx::Dictionary& dump,
                 inspect::ReplyBudget& budget) {
  for (const Query& q : Queries()) {
    auto reply = relay.Query(q.Request());
    // Each answer is held twice, in the dump and in the summary's record, so it counts twice.
    if (reply) {
      auto kept = budget.keep(*reply);
      if (kept) kept = budget.keep(*reply);
      if (!kept) reply = fail(kept.error());
    }
    if (!reply) {
      // The relay is broken after a failed exchange, and past the budget every later answer would
      // be dropped; what came before is kept.
      report.Queries.push_back({q, errorStatus(reply.error()), 0, {}});
      return;
    }
    const plistx::Value* status = plistx::find(*reply, "Status");
    const std::string* text = status != nullptr ? status->get<std::string>() : nullptr;
    dump.insert_or_assign(q.String(), *reply);
    report.Queries.push_back(
        {q, text != nullptr ? *text : std::string(), registryEntries(*reply), std::move(*reply)});
  }
}

// "keys/<source>" for each source with at least one answered key.
void addKeys(const Report& report, plistx::Dictionary& dump) {
  for (const KeyResult& k : report.Keys) {
    if (k.Status != "ok") continue;
    auto [slot, added] = dump.try_emplace("keys/" + k.Source, plistx::Dictionary{});
    slot->second.get<plistx::Dictionary>()->insert_or_assign(k.Key, k.Value);
  }
}

::velkaro::Result<void> writeDump(const plistx::Value& dump, const std::filesystem::path& path) {
  VK_ASSIGN_OR_RETURN(Bytes bytes, plistx::encodeBinary(dump));
  return writeFile(path, asChars(bytes));
}

}  // namespace

ProbeOutcome Probe(lockdown::Client& client, services::ServiceHost& host,
                   const std::filesystem::path& path, const services::Pause& pause) {
  auto relay = services::OpenDiagnostics(host, pause);
  if (!relay) return {{}, relay.error()};
  ProbeOutcome out;
  // Built inside a Value, so that writing it needs no copy of every answer.
  plistx::Value file{plistx::Dictionary{}};
  plistx::Dictionary& dump = *file.get<plistx::Dictionary>();
  inspect::ReplyBudget budget(inspect::kDumpReplyBudget);
  askLockdown(client, out.Report, budget);
  askGestalt(*relay, out.Report, budget);
  addKeys(out.Report, dump);
  sendQueries(*relay, out.Report, dump, budget);
  // The answers are in; a relay that does not say goodbye cleanly changes nothing about them.
  (void)relay->Close();
  if (auto written = writeDump(file, path); !written) out.Err = written.error();
  return out;
}

ProbeOutcome Probe(lockdown::Client& client, const std::filesystem::path& path) {
  services::LockdownHost host(client);
  return Probe(client, host, path);
}

}  // namespace velkaro::probe
