// The controller's copy and export: the report to the clipboard, or through the save dialog to a
// file, signed by the station; at most one export dialog at a time.
#include <atomic>

#include "attest/station_folder.h"
#include "gui/controller/app.h"
#include "gui/export/export_file.h"
#include "inspect/report/report_text.h"
#include "locales/locales.h"

namespace velkaro::gui {

namespace {

std::atomic_flag exportLock = ATOMIC_FLAG_INIT;

}  // namespace

bool tryTakeExportLock() { return !exportLock.test_and_set(std::memory_order_acquire); }
void releaseExportLock() { exportLock.clear(std::memory_order_release); }

void App::copyReport(const inspect::Report& r) {
  auto m = locales::In(r.Lang);
  auto copied =
      env.setClipboard ? env.setClipboard(inspect::Text(r)) : Result<void>(fail("no clipboard"));
  setToast(copied ? m.ToastCopied() : m.ToastCopyFailed(copied.error().text()));
}

const attest::Station* App::station() {
  if (!stationOpened && env.history) {
    stationOpened = true;
    if (auto folder = attest::stationFolder(env.history))
      if (auto opened = attest::openStation(*folder)) stationKey = std::move(*opened);
  }
  return stationKey ? &*stationKey : nullptr;
}

void App::exportReport(std::shared_ptr<const inspect::Report> r,
                       std::shared_ptr<const StoredDocument> stored) {
  if (!r || !env.saveDialog) return;
  if (!tryTakeExportLock()) return;
  auto m = locales::In(r->Lang);
  SaveRequest request{m.ExportTitle(),
                      proposedFileName(*r, hideIdentifiers),
                      m.ExportFilterText(),
                      m.ExportFilterJSON(),
                      m.ExportFilterHTML(),
                      m.ExportFilterPDF(),
                      r->Lang};
  Post post = poster();
  App* self = this;
  // Masked as the page is when the user clicked, whatever the switch says by the time it is saved.
  const bool hide = hideIdentifiers;
  // Signed as the command line signs; a station whose key cannot be read or made exports
  // unsigned rather than not at all.
  std::optional<attest::Station> signer;
  if (const attest::Station* own = station()) signer = *own;
  env.saveDialog(request, [self, post, r, hide, signer, stored](std::string path) {
    if (path.empty()) return releaseExportLock();
    self->spawn([self, post, r, path, hide, signer, stored](std::stop_token) {
      auto m = locales::In(r->Lang);
      Result<void> written = writeExport(*r, path, hide, signer ? &*signer : nullptr, stored.get());
      std::string toast = !written ? m.ToastExportFailed(written.error().text())
                          : hide && exportForm(path) == ExportForm::JSON
                              ? m.ToastExportedUnmasked(path)
                              : m.ToastExported(path);
      releaseExportLock();
      post([self, toast] {
        self->toast = toast;
        self->touch(Toast);
      });
    });
  });
}

}  // namespace velkaro::gui
