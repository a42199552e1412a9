#include "gui/controller/history_work.h"

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <stop_token>

#include "history/facts.h"
#include "history/open_store.h"
#include "history/record_of.h"
#include "history/stored_facts.h"
#include "history/stored_json.h"
#include "history/stored_report.h"
#include "history/stored_views.h"

namespace velkaro::gui {
namespace {

Result<std::unique_ptr<history::Store>> open(const history::Env& env, std::stop_token stop,
                                             history::Access access = history::Access::Read) {
  if (!env) return std::unique_ptr<history::Store>();
  if (stop.stop_requested()) return fail("the window closed");
  VK_ASSIGN_OR_RETURN(history::Location where, history::historyLocation(env));
  return history::openStore(where, access);
}

// Ends the store's running statement when the window closes, rather than wait out its time limit.
class Interrupt {
 public:
  Interrupt(std::stop_token stop, history::Store* store)
      : callback(std::move(stop), [store] {
          if (store) store->interrupt();
        }) {}

 private:
  std::stop_callback<std::function<void()>> callback;
};

}  // namespace

history::Location::Kind historyKind(const history::Env& env) {
  if (!env) return history::Location::Kind::Off;
  auto where = history::historyLocation(env);
  return where ? where->kind : history::Location::Kind::Off;
}

Result<std::optional<history::Inspection>> lastInspection(const history::Env& env,
                                                          const history::Filter& phone,
                                                          std::stop_token stop) {
  VK_ASSIGN_OR_RETURN(auto store, open(env, stop));
  const Interrupt interrupt(stop, store.get());
  if (!store) return std::optional<history::Inspection>();
  VK_ASSIGN_OR_RETURN(auto rows, store->list(phone, 1, false));
  if (rows.empty()) return std::optional<history::Inspection>();
  return std::optional<history::Inspection>(std::move(rows.front()));
}

Result<std::optional<Kept>> keepInspection(const history::Env& env, const inspect::RawData& raw,
                                           const inspect::Report& report,
                                           std::string_view signedJSON, std::stop_token stop) {
  VK_ASSIGN_OR_RETURN(auto store, open(env, stop, history::Access::Write));
  const Interrupt interrupt(stop, store.get());
  if (!store) return std::optional<Kept>();
  VK_ASSIGN_OR_RETURN(history::Inspection record, history::recordOf(raw, report, signedJSON));
  // The phone as this inspection names it, by UDID or serial number, as -compare finds it.
  const history::Filter phone{.udid = record.udid, .serial = record.serial};
  // Read before storing, so that the previous inspection is the one before this one even when
  // another station stores the same phone meanwhile. A history that cannot be read still
  // takes the new inspection.
  auto before = store->list(phone, 1, true);
  VK_ASSIGN_OR_RETURN(record.id, store->add(record));
  Kept kept;
  if (before && !before->empty()) {
    history::Inspection& older = before->front();
    bool compared = true;
    for (std::string_view lang : history::kStoredLanguages) {
      auto changes = history::compareStored(older.report, record.report, lang);
      if (!changes) {
        compared = false;
        break;
      }
      kept.changes.emplace(lang, std::move(*changes));
    }
    if (compared) {
      older.report.clear();
      kept.previous = std::move(older);
    } else {
      kept.changes.clear();
    }
  }
  record.report.clear();
  kept.stored = std::move(record);
  return std::optional<Kept>(std::move(kept));
}

Result<std::vector<history::Listed>> listInspections(const history::Env& env,
                                                     const history::Filter& phone,
                                                     std::stop_token stop) {
  VK_ASSIGN_OR_RETURN(auto store, open(env, stop));
  const Interrupt interrupt(stop, store.get());
  if (!store) return std::vector<history::Listed>();
  VK_ASSIGN_OR_RETURN(auto rows, store->list(phone, 0, true));
  std::vector<history::Listed> out;
  out.reserve(rows.size());
  // Each document is read and let go in turn, so the list holds one at a time beside the rows.
  for (history::Inspection& row : rows) {
    if (stop.stop_requested()) return fail("the window closed");
    out.push_back(history::listed(std::move(row)));
  }
  return out;
}

Result<Stored> storedInspection(const history::Env& env, std::int64_t id, std::stop_token stop) {
  VK_ASSIGN_OR_RETURN(auto store, open(env, stop));
  const Interrupt interrupt(stop, store.get());
  if (!store) return fail("the history is switched off");
  VK_ASSIGN_OR_RETURN(auto row, store->get(id));
  if (!row) return failWrap(fmt::format("stored inspection {}", id), Error(ErrDeleted));
  VK_ASSIGN_OR_RETURN(inspect::Report report, history::storedReport(*row));
  Stored out{.row = {},
             .report = std::make_shared<const inspect::Report>(std::move(report)),
             .views = {},
             .document = {}};
  VK_ASSIGN_OR_RETURN(const auto doc, history::stored::parse(row->report));
  const inspect::TimePoint time{std::chrono::milliseconds(row->timeMs)};
  for (std::string_view lang : history::kStoredLanguages)
    if (auto view = history::storedView(doc, lang, time))
      out.views.emplace(lang, std::make_shared<const inspect::Report>(std::move(*view)));
  out.document = std::make_shared<const StoredDocument>(
      StoredDocument{history::printedJSON(row->report), history::signedJSON(row->report)});
  row->report.clear();
  out.row = std::move(*row);
  return out;
}

Result<std::int64_t> clearInspections(const history::Env& env, const history::Filter& phone,
                                      std::stop_token stop) {
  VK_ASSIGN_OR_RETURN(auto store, open(env, stop, history::Access::Write));
  const Interrupt interrupt(stop, store.get());
  if (!store) return std::int64_t{0};
  return store->clear(phone);
}

}  // namespace velkaro::gui
