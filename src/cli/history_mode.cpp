#include "cli/history_mode.h"

#include <fmt/format.h>

#include <chrono>

#include "base/quote.h"
#include "cli/history_keep.h"
#include "history/changes_text.h"
#include "history/compare.h"
#include "history/facts.h"
#include "history/open_store.h"
#include "inspect/record/report_time.h"
#include "inspect/record/status.h"
#include "inspect/report/json_writer.h"
#include "locales/messages.h"
#include "usbmux/conn.h"

namespace velkaro::cli {
namespace {

void write(std::FILE* f, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), f);
  std::fflush(f);
}

// The store, or the sentence that says why there is none.
Result<std::unique_ptr<history::Store>> openHistory(std::string_view lang, const Io& io,
                                                    history::Access access) {
  const auto m = locales::In(lang);
  auto where = history::historyLocation(historyEnv(io));
  if (!where) return fail(m.HistoryUnreadable(where.error().text()));
  auto store = history::openStore(*where, access);
  if (!store) return fail(m.HistoryUnreadable(store.error().text()));
  if (!*store) return fail(m.HistoryOff());
  return std::move(*store);
}

Error unreadable(std::string_view lang, const Error& err) {
  return Error(locales::In(lang).HistoryUnreadable(err.text()));
}

std::string statusName(inspect::Status s) {
  switch (s) {
    case inspect::Status::Pass:
      return "pass";
    case inspect::Status::Info:
      return "info";
    case inspect::Status::Warn:
      return "warn";
    case inspect::Status::Fail:
      return "fail";
    default:
      return "unknown";
  }
}

Result<std::string> listJSON(const std::vector<history::Inspection>& rows) {
  inspect::JsonWriter w;
  w.beginArray();
  for (const history::Inspection& i : rows) {
    w.beginObject();
    auto member = [&](const char* name, const std::string& value) {
      w.key(name);
      w.string(value);
    };
    w.key("ID");
    w.integer(i.id);
    member("Time", inspect::rfc3339Local(
                       std::chrono::system_clock::time_point(std::chrono::milliseconds(i.timeMs))));
    member("UDID", i.udid);
    member("DeviceName", i.deviceName);
    member("Model", i.model);
    member("Serial", i.serial);
    member("IMEI", i.imei);
    member("IMEI2", i.imei2);
    member("IOS", i.ios);
    member("Status", statusName(i.verdict));
    member("Verdict", i.verdictText);
    member("FirstIssue", i.firstIssue);
    member("Lang", i.lang);
    w.endObject();
  }
  w.endArray();
  return std::move(w).finish();
}

std::string listText(const std::vector<history::Inspection>& rows, std::string_view lang) {
  const auto m = locales::In(lang);
  std::string out;
  for (const history::Inspection& i : rows) {
    std::string verdict = i.verdictText;
    if (!i.firstIssue.empty()) verdict = m.JoinEnumeration(verdict, i.firstIssue);
    // A phone's name is text from the phone: shown plain, never as terminal controls.
    out += fmt::format("{:>6}  {}  {}  {}  {}  {}\n", i.id, history::inspectionTime(i),
                       plainText(i.deviceName), plainText(i.model), plainText(i.serial),
                       plainText(verdict));
  }
  return out;
}

// The attached phone's UDID, as the report command would choose it.
Result<std::string> attachedUDID(std::string_view lang, const Io& io) {
  VK_ASSIGN_OR_RETURN(auto listed, usbmux::ListDevices(io.mux));
  if (listed.empty()) return fail(locales::In(lang).ErrorNoDevice());
  return listed.front().UDID;
}

}  // namespace

Result<void> listHistory(std::string_view lang, const HistoryRequest& request, const Io& io) {
  VK_ASSIGN_OR_RETURN(auto store, openHistory(lang, io, history::Access::Read));
  auto rows = store->list(request.filter, 0, false);
  if (!rows) return fail(unreadable(lang, rows.error()));
  if (request.json) {
    VK_ASSIGN_OR_RETURN(std::string doc, listJSON(*rows));
    write(io.out, doc + "\n");
  } else {
    write(io.out, listText(*rows, lang));
  }
  return {};
}

Result<void> compareHistory(std::string_view lang, HistoryRequest request, const Io& io) {
  const auto m = locales::In(lang);
  if (!request.filter.any()) {
    VK_ASSIGN_OR_RETURN(request.filter.udid, attachedUDID(lang, io));
  }
  VK_ASSIGN_OR_RETURN(auto store, openHistory(lang, io, history::Access::Read));
  auto newest = store->list(request.filter, 1, true);
  if (!newest) return fail(unreadable(lang, newest.error()));
  if (newest->empty()) return fail(m.HistoryNeedsTwo());
  const history::Inspection& after = newest->front();
  // The phone as its newest inspection names it, by UDID or serial number: an earlier
  // inspection under either is the same phone, and a difference in the other is a finding.
  const history::Filter phone{.udid = after.udid, .serial = after.serial};
  std::optional<history::Inspection> before;
  if (request.since) {
    auto got = store->get(*request.since);
    if (!got) return fail(unreadable(lang, got.error()));
    if (!*got || (*got)->id == after.id ||
        ((*got)->udid != phone.udid && ((*got)->serial.empty() || (*got)->serial != phone.serial)))
      return fail(m.HistoryNoInspection(std::to_string(*request.since)));
    before = std::move(**got);
  } else {
    auto two = store->list(phone, 2, true);
    if (!two) return fail(unreadable(lang, two.error()));
    for (history::Inspection& i : *two)
      if (i.id != after.id && !before) before = std::move(i);
    if (!before) return fail(m.HistoryNeedsTwo());
  }
  auto older = history::factsOf(before->report);
  if (!older) return fail(unreadable(lang, older.error()));
  auto newer = history::factsOf(after.report);
  if (!newer) return fail(unreadable(lang, newer.error()));
  const auto changes = history::compare(*older, *newer);
  if (request.json) {
    VK_ASSIGN_OR_RETURN(std::string doc, history::changesJSON(*before, after, changes, lang));
    write(io.out, doc + "\n");
  } else {
    write(io.out, history::changesText(*before, changes, lang));
  }
  return {};
}

Result<void> clearHistory(std::string_view lang, const HistoryRequest& request, const Io& io) {
  VK_ASSIGN_OR_RETURN(auto store, openHistory(lang, io, history::Access::Write));
  auto n = store->clear(request.filter);
  if (!n) return fail(unreadable(lang, n.error()));
  write(io.err, locales::In(lang).HistoryCleared(*n) + "\n");
  return {};
}

}  // namespace velkaro::cli
