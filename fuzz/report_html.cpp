// The HTML page takes every text a phone can fill. Whatever those texts are, none may become
// markup: the page made from them has the same tags, in the same order, as the page made from
// the same texts with every character that could start or end markup replaced by a letter.
// Input: up to nine texts separated by NUL bytes, placed in the report's phone-filled fields;
// the first byte also chooses whether identifiers are masked.
#include "inspect/html/report_html.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/analysis/report.h"
#include "locales/locales.h"

namespace {

using velkaro::inspect::Report;
using velkaro::inspect::Status;

Report reportWith(const std::vector<std::string>& t) {
  Report r;
  r.Lang = "en";
  r.Summary = {.DeviceName = t[0],
               .Marketing = t[1],
               .Capacity = t[2],
               .ColorName = t[3],
               .IOS = t[4],
               .ModelNumber = t[5],
               .Serial = t[6],
               .IMEI = t[7]};
  r.Checks = {
      {.Category = t[8],
       .Title = "Battery health",
       .Value = t[0],
       .Status = Status::Warn,
       .Detail = t[1],
       .Factory = {.Value = t[2], .Date = t[3]},
       .Read = {.Value = t[4]}},
      {.Category = "Security", .Title = "Activation Lock", .Value = t[5], .Status = Status::Fail}};
  r.Sections = {{.Title = "Hardware", .Fields = {{"Available", t[6]}}}};
  r.Manual = {t[7]};
  r.Errors = {t[8]};
  return r;
}

// The page's tags in order: "<" and the name or "/" after it.
std::vector<std::string> tags(const std::string& page) {
  std::vector<std::string> out;
  for (std::size_t i = page.find('<'); i != std::string::npos; i = page.find('<', i + 1)) {
    std::size_t end = i + 1;
    while (end < page.size() && (std::isalnum(static_cast<unsigned char>(page[end])) ||
                                 page[end] == '/' || page[end] == '!'))
      ++end;
    out.push_back(page.substr(i, end - i));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool loaded = velkaro::locales::Load().has_value();
  if (!loaded || size == 0) return 0;
  const bool masked = data[0] & 1;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string> texts(9), tame(9);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::size_t nul = rest.find('\0');
    texts[i] = std::string(rest.substr(0, nul));
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    tame[i] = texts[i];
    for (char& c : tame[i])
      if (c == '<' || c == '>' || c == '&' || c == '"' || c == '\'') c = 'x';
  }
  if (tags(velkaro::inspect::HTML(reportWith(texts), masked)) !=
      tags(velkaro::inspect::HTML(reportWith(tame), masked)))
    std::abort();
  return 0;
}
