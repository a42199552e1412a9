// The controller's history: a phone's last inspection, the list of its stored inspections, one
// opened read-only, and deleting them; all read and written off the UI thread.
#include "gui/controller/app.h"
#include "gui/controller/device_runs.h"
#include "gui/controller/history_work.h"
#include "locales/locales.h"

namespace velkaro::gui {

void App::readLastInspected(const std::shared_ptr<devState>& d) {
  if (!env.history) return;
  Post post = posterFor(d);
  // Another station may have stored or deleted this phone's inspections since they were read.
  spawn([post, d, phone = history::Filter{.udid = d->dev.UDID},
         historyEnv = env.history](std::stop_token closing) {
    auto last = lastInspection(historyEnv, phone, closing);
    if (!last) return;
    post([d, last = std::move(*last)] { d->lastStored = last; });
  });
}

history::Filter App::phoneFilter(const std::shared_ptr<devState>& d) {
  history::Filter filter{.udid = d->dev.UDID};
  if (auto ov = d->overviewIn(lang)) filter.serial = ov->Summary.Serial;
  return filter;
}

void App::openHistory() {
  auto d = shown();
  if (!d || dialogOpen(DetailDialog::History)) return;
  setDialogOpen(DetailDialog::History, true);
  storedList = HistoryList();
  storedList.loading = true;
  touch(StoredList);
  const std::uint64_t request = ++listRequest;
  readHistoryList(d, request);
}

void App::readHistoryList(const std::shared_ptr<devState>& d, std::uint64_t request) {
  Post post = poster();
  App* self = this;
  spawn([self, post, request, d, filter = phoneFilter(d),
         historyEnv = env.history](std::stop_token closing) {
    auto rows = listInspections(historyEnv, filter, closing);
    post([self, request, d, rows = std::move(rows)]() mutable {
      if (request != self->listRequest) return;
      self->touch(StoredList);
      self->touch(*d);
      self->storedList.loading = false;
      if (!rows) {
        self->storedList.err = rows.error();
        return;
      }
      // The list is the history as it is now, also for the overview's "last inspected" line:
      // another station may have stored or deleted since the overview read it.
      if (rows->empty())
        d->lastStored.reset();
      else
        d->lastStored = rows->front().row;
      self->storedList.rows = std::move(*rows);
    });
  });
}

void App::openStored(std::int64_t id) {
  auto d = shown();
  if (!d || !dialogOpen(DetailDialog::History)) return;
  const std::uint64_t request = listRequest;
  Post post = poster();
  App* self = this;
  spawn([self, post, request, d, id, historyEnv = env.history](std::stop_token closing) {
    auto stored = storedInspection(historyEnv, id, closing);
    post([self, request, d, stored = std::move(stored)]() mutable {
      // The list was closed, or opened again for this or another phone, meanwhile: the choice
      // made in it no longer stands.
      if (request != self->listRequest || !self->dialogOpen(DetailDialog::History) ||
          self->shown() != d)
        return;
      self->touch(StoredList);
      self->touch(*d);
      if (!stored && is(stored.error(), ErrDeleted)) {
        // Another station deleted it: say so and show the list as the history now holds it.
        self->storedList = HistoryList{.loading = true, .deleted = true, .err = {}, .rows = {}};
        self->readHistoryList(d, ++self->listRequest);
        return;
      }
      if (!stored) {
        self->storedList.err = stored.error();
        return;
      }
      d->storedRow = std::move(stored->row);
      d->storedReport = std::move(stored->report);
      d->storedViews = std::move(stored->views);
      d->storedDocument = std::move(stored->document);
      self->dialog.reset();
      self->dialogOwner.clear();
      self->touch(Dialog);
    });
  });
}

void App::clearHistory(const std::string& udid) {
  history::Filter filter{.udid = udid};
  for (auto& d : list)
    if (!udid.empty() && d->dev.UDID == udid) filter = phoneFilter(d);
  Post post = poster();
  App* self = this;
  spawn([self, post, filter, historyEnv = env.history](std::stop_token closing) {
    auto cleared = clearInspections(historyEnv, filter, closing);
    post([self, filter, cleared] {
      const auto m = locales::In(self->lang);
      self->touch(Toast);
      if (!cleared) {
        self->toast = m.HistoryClearFailed(cleared.error().text());
        return;
      }
      self->toast = m.HistoryCleared(*cleared);
      for (auto& d : self->list)
        if (!filter.any() || d->dev.UDID == filter.udid) {
          forgetHistory(*d);
          self->touch(*d);
        }
    });
  });
}

}  // namespace velkaro::gui
