#include "cli/dump_mode.h"

#include "base/file_name.h"
#include "base/write_file.h"
#include "locales/messages.h"
#include "probe/probe.h"
#include "probe/query.h"
#include "probe/summary.h"

namespace velkaro::cli {
namespace {

void printLine(const Io& io, const std::string& text) {
  std::fputs((text + "\n").c_str(), io.err);
  std::fflush(io.err);
}

// Every key is asked of lockdown and of MobileGestalt, then each query is sent.
std::int64_t itemCount() {
  return static_cast<std::int64_t>(2 * probe::Keys().size() + probe::Queries().size());
}

}  // namespace

Result<void> dumpIORegistry(std::string_view lang, std::string_view udid, const std::string& path,
                            const Io& io, const Wait& wait) {
  VK_ASSIGN_OR_RETURN(OpenedDevice opened, openDevice(lang, udid, io, wait));
  const auto m = locales::In(lang);
  printLine(io, m.CliProbing(itemCount()));
  probe::ProbeOutcome probed = probe::Probe(*opened.client, pathFromUtf8(path));
  // The session ends whatever the probe found; the files are what the user asked for.
  (void)opened.client->Close();
  if (probed.Err) return fail(*probed.Err);
  const std::string summary = probe::Summary(probed.Report, probe::kSummaryValueLimit);
  VK_TRY(writeFile(pathFromUtf8(path + ".txt"), summary));
  printLine(io, m.CliWrote(path));
  return {};
}

}  // namespace velkaro::cli
