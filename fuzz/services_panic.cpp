// Panic logs come from the device: any bytes must give fields or an error, within the kept
// bounds, and what is kept must reach the reports as text: through the analysis, the HTML page
// and the text report, no byte of a log becomes markup or a line of its own.
#include <algorithm>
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

// The same fields with every byte that markup or a line break could start replaced.
services::PanicFields neutral(services::PanicFields f) {
  const auto clean = [](std::string& s) {
    for (char& c : s)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f ||
          std::string_view("<>&\"'").find(c) != std::string_view::npos)
        c = 'x';
  };
  clean(f.Text);
  clean(f.Build);
  clean(f.Product);
  for (std::string& line : f.Lines) clean(line);
  return f;
}

struct Rendered {
  std::string html, text, kinds;  // kinds: the panic groups' signatures and the check's status
};

Rendered render(const services::PanicFields& f) {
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
  Rendered out{inspect::HTML(report, false), inspect::Text(report), {}};
  for (const auto& g : report.Panics)
    out.kinds += g.Signature + "|" + std::to_string(g.Count) + ";";
  for (const auto& c : report.Checks) out.kinds += std::to_string(static_cast<int>(c.Status));
  return out;
}

void noControls(const std::string& s) {
  for (unsigned char c : s) check(c == '\n' || (c >= 0x20 && c != 0x7f));
}

// A log's text reaches the page and the text report as text only: no control byte arrives, and
// the same report made from fields without any markup or control byte has exactly as many tags
// and lines (when those bytes did not change what the panics were recognised as, since a
// replaced byte can change a word boundary).
void checkRendered(const services::PanicFields& f) {
  const Rendered got = render(f);
  noControls(got.html);
  noControls(got.text);
  const Rendered plain = render(neutral(f));
  if (plain.kinds != got.kinds) return;
  check(std::count(got.html.begin(), got.html.end(), '<') ==
        std::count(plain.html.begin(), plain.html.end(), '<'));
  check(std::count(got.text.begin(), got.text.end(), '\n') ==
        std::count(plain.text.begin(), plain.text.end(), '\n'));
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
