#include "cli/report_mode.h"

#include <chrono>
#include <string>

#include "base/quote.h"
#include "device/open.h"
#include "inspect/analysis/analyze.h"
#include "inspect/collect/collect.h"
#include "inspect/report/report_json.h"
#include "inspect/report/report_text.h"

namespace velkaro::cli {
namespace {

void write(std::FILE* f, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), f);
  std::fflush(f);
}

}  // namespace

Result<void> cli(std::string_view lang, std::string_view udid, bool json, const Io& io,
                 const Wait& wait) {
  VK_ASSIGN_OR_RETURN(OpenedDevice opened, openDevice(lang, udid, io, wait));
  // Later connections go to the same device over the same way it was found.
  const usbmux::Device dev = opened.device;
  inspect::Opener open = inspect::Reuse(std::move(opened.client), [dev, mux = io.mux] {
    return device::Open(mux, dev.DeviceID, dev.UDID, dev.ConnectionType);
  });
  const std::string language(lang);
  auto progress = [&](inspect::Step step) {
    write(io.err, "· " + plainText(inspect::StepText(step, language)) + "\n");
  };
  VK_ASSIGN_OR_RETURN(inspect::RawData raw, inspect::Collect(open, progress));

  const inspect::Report report = inspect::Analyze(raw, std::chrono::system_clock::now(), lang);
  if (json) {
    VK_ASSIGN_OR_RETURN(std::string doc, inspect::JSON(report));
    // Written in two parts: the document may be hundreds of megabytes, not to be copied again.
    write(io.out, doc);
    write(io.out, "\n");
  } else {
    write(io.out, inspect::Text(report));
  }
  return {};
}

}  // namespace velkaro::cli
