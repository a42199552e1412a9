// Panic logs come from the device: any bytes must give fields or an error, within the kept
// bounds, and what is kept must reach the reports as text: through the analysis, the HTML page
// and the text report, no byte of a log becomes markup or a line of its own.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "inspect/analysis/analyze.h"
#include "inspect/html/report_html.h"
#include "inspect/report/report_text.h"
#include "services/panic_log.h"

namespace {

using namespace velkaro;

void check(bool ok) {
  if (!ok) std::abort();
}

void checkBounds(const services::PanicFields& f) {
  check(f.Text.size() <= services::kPanicTextKept);
  check(f.Lines.size() <= services::kPanicLinesKept);
  for (const std::string& line : f.Lines) {
    check(!line.empty() && line.size() <= services::kPanicLineBytes + 3);
    check(line.find_first_of("\r\n") == std::string::npos);
  }
  check(f.Build.size() <= services::kPanicLineBytes);
  check(f.Product.size() <= services::kPanicLineBytes);
}

// Every line of the text report starts as the report's own lines do: no log line stands alone.
void checkRendered(const services::PanicFields& f) {
  inspect::RawData raw;
  raw.Panics = std::vector<services::PanicLog>{
      {.File = "/panic-full-2026-12-01-101112.ips",
       .Date = std::chrono::system_clock::time_point{},
       .Fields = f,
       .Err = std::nullopt},
      {.File = "/panic-full-2026-12-01-101412.ips",
       .Date = std::chrono::system_clock::time_point{std::chrono::minutes(3)},
       .Fields = f,
       .Err = std::nullopt}};
  raw.AnalyticsScan = services::AnalyticsScan{};
  const auto report = inspect::Analyze(raw, std::chrono::system_clock::time_point{}, "en");
  const std::string html = inspect::HTML(report, false);
  const std::string text = inspect::Text(report);
  for (const std::string& line : f.Lines) {
    if (line.find_first_of("<>&\"") != std::string::npos) check(html.find(line) == std::string::npos);
    for (unsigned char c : line)
      if (c < 0x20 || c == 0x7f) check(text.find(line) == std::string::npos);
  }
  check(html.find("<script") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = services::ParsePanicLog({data, size});
  if (parsed) {
    checkBounds(*parsed);
    checkRendered(*parsed);
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)services::panicTime(text.substr(0, 64));
  (void)services::isPanicLog(text.substr(0, 256));
  return 0;
}
