/*
 * Renders a finished report as three text sections: one line per key answer, one per query, and
 * one per field that Find picks out of the registry answers. Nothing is asked of the device here
 * and the report is left unchanged. Long values are cut to the caller's limit.
 */
#include "probe/summary.h"

#include <fmt/format.h>

#include "base/quote.h"
#include "inspect/record/format_value.h"
#include "plistx/plist.h"
#include "probe/find.h"

namespace velkaro::probe {
namespace {

// Columns are counted in characters, so a wide or accented status keeps the layout.
std::string padRight(std::string_view s, std::size_t width) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "é", two bytes, counts
  // as one character. Text wider than the column is kept whole.
  std::size_t chars = 0;
  for (char c : s) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  std::string out(s);
  if (chars < width) out.append(width - chars, ' ');
  return out;
}

// The longest key, DeviceSupportsBatteryModuleAuthentication, has 41 characters and so still fits
// its column of 42.
std::string keyLine(const KeyResult& k, std::size_t limit) {
  std::string line = padRight(k.Source, 14) + " " + padRight(k.Key, 42) + " " + k.Status;
  if (k.Status == "ok") line += " = " + inspect::cutText(inspect::FormatValue(k.Value), limit);
  return plainText(line) + "\n";
}

std::string queryLine(const Result& r) {
  return plainText(padRight(r.Query.String(), 45) + " " + padRight(r.Status, 20) + " " +
                   fmt::format("{} properties", r.Props)) +
         "\n";
}

}  // namespace

std::string Summary(const Report& report, std::size_t limit) {
  std::string out = "== Keys\n";
  for (const KeyResult& k : report.Keys) out += keyLine(k, limit);
  out += "\n== Queries\n";
  for (const Result& r : report.Queries) out += queryLine(r);
  out += "\n== Fields that look like serial numbers or factory configuration\n";
  for (const Result& r : report.Queries) {
    // A failed query carries an empty Response, so this lookup gives null and the query adds no
    // lines to the section.
    const plistx::Value* registry = plistx::find(r.Response, "Diagnostics");
    if (registry != nullptr) registry = plistx::Path(*registry, {"IORegistry"});
    if (registry == nullptr || !registry->holds<plistx::Dictionary>()) continue;
    // Overlapping queries can reach the same field; each hit is listed under its own query,
    // without merging.
    const std::string where = r.Query.String();
    for (const Hit& h : Find(*registry))
      out +=
          plainText(fmt::format("[{}] {} = {}", where, h.Path, inspect::cutText(h.Value, limit))) +
          "\n";
  }
  return out;
}

}  // namespace velkaro::probe
