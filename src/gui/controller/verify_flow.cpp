// The controller's verify dialog: a report file or a QR code's text checked against its signature,
// and whether this station trusts the key.
#include "attest/station_folder.h"
#include "attest/verify_file.h"
#include "base/file_name.h"
#include "gui/controller/app.h"
#include "locales/locales.h"

namespace velkaro::gui {

namespace {

// Whether the key is this station's own or one it was told to trust.
bool trustedHere(const history::Env& env, const std::string& fingerprint) {
  if (!env) return false;
  auto folder = attest::stationFolder(env);
  return folder && attest::trusted(*folder, fingerprint);
}

}  // namespace

void App::verifyReportFile() {
  if (!env.saveDialog) return;
  const auto m = locales::In(lang);
  SaveRequest request{.title = m.VerifyOpenTitle(),
                      .proposedName = {},
                      .textFilter = m.ExportFilterText(),
                      .jsonFilter = m.ExportFilterJSON(),
                      .htmlFilter = m.ExportFilterHTML(),
                      .pdfFilter = {},
                      .lang = lang,
                      .opening = true};
  Post post = poster();
  App* self = this;
  env.saveDialog(request, [self, post, historyEnv = env.history](std::string path) {
    if (path.empty()) return;
    const std::uint64_t request = ++self->checkRequest;
    self->checking = true;
    self->touch(Verify);
    self->settle();
    self->spawn([self, post, path, request, historyEnv](std::stop_token) {
      CheckedReport c{.name = utf8Name(pathFromUtf8(path).filename()),
                      .verification = {},
                      .trusted = false,
                      .unreadable = std::nullopt};
      if (auto v = attest::verifyFile(pathFromUtf8(path))) {
        c.verification = std::move(*v);
        c.trusted = c.verification.finding == attest::Finding::Authentic &&
                    trustedHere(historyEnv, c.verification.fingerprint);
      } else {
        c.unreadable = v.error().text();
      }
      post([self, request, c = std::move(c)]() mutable {
        if (request != self->checkRequest) return;
        self->checking = false;
        self->checked = std::move(c);
        self->touch(Verify);
      });
    });
  });
}

void App::verifyReportCode(const std::string& text) {
  ++checkRequest;
  checking = false;
  CheckedReport c{.name = {},
                  .verification = attest::verifyCode(text),
                  .trusted = false,
                  .unreadable = std::nullopt};
  c.trusted = c.verification.finding == attest::Finding::Authentic &&
              trustedHere(env.history, c.verification.fingerprint);
  checked = std::move(c);
  touch(Verify);
  settle();
}

void App::forgetCheckedReport() {
  ++checkRequest;
  checking = false;
  checked.reset();
  touch(Verify);
  settle();
}

}  // namespace velkaro::gui
