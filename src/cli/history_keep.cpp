#include "cli/history_keep.h"

#include "attest/signed_report.h"
#include "history/open_store.h"
#include "history/record_of.h"
#include "locales/messages.h"

namespace velkaro::cli {
namespace {

Result<void> store(const inspect::RawData& raw, const inspect::Report& report, const Io& io,
                   const attest::Station* signer) {
  VK_ASSIGN_OR_RETURN(history::Location where, history::historyLocation(historyEnv(io)));
  VK_ASSIGN_OR_RETURN(auto opened, history::openStore(where));
  if (!opened) return {};
  std::string signedJSON;
  if (signer) {
    VK_ASSIGN_OR_RETURN(signedJSON,
                        attest::signedReport(report, attest::Form::JSON, false, *signer));
  }
  VK_ASSIGN_OR_RETURN(history::Inspection record, history::recordOf(raw, report, signedJSON));
  VK_TRY(opened->add(record));
  return {};
}

}  // namespace

history::Env historyEnv(const Io& io) {
  return [env = io.env](std::string_view name) { return env(name); };
}

std::optional<std::string> keepInHistory(const inspect::RawData& raw, const inspect::Report& report,
                                         std::string_view lang, const Io& io,
                                         const attest::Station* signer) {
  if (auto r = store(raw, report, io, signer); !r)
    return locales::In(lang).HistoryNotStored(r.error().text());
  return std::nullopt;
}

}  // namespace velkaro::cli
