// A stored report comes back from a database file or server that anyone with access could have
// changed: the facts reader, the comparison and the report the window shows from it must take any
// bytes without crashing, and reading a row back must never allocate more than a report can hold,
// whatever size the row claims.
// Input: the whole is read as a stored report JSON; its first four bytes are also taken as the
// size a row claims for the rest as its compressed report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "history/changes_text.h"
#include "history/compare.h"
#include "history/compress.h"
#include "history/facts.h"
#include "history/listed_inspection.h"
#include "history/record_of.h"
#include "history/stored_facts.h"
#include "history/stored_json.h"
#include "history/stored_report.h"
#include "history/stored_views.h"
#include "locales/locales.h"

namespace {

void compareAndWord(const velkaro::history::Facts& older, const velkaro::history::Facts& newer) {
  for (const auto& change : velkaro::history::compare(older, newer))
    for (const char* lang : {"en", "de", "zh-Hans"})
      if (velkaro::history::changeText(change, lang).empty()) std::abort();
}

void readFacts(std::string_view json) {
  // The window shows an earlier inspection from the same JSON: it must take any bytes too.
  velkaro::history::Inspection row;
  row.report = std::string(json);
  (void)velkaro::history::storedReport(row);
  // The list reads each row's facts alone; the exports take its printed and its signed JSON out.
  (void)velkaro::history::listed(row);
  (void)velkaro::history::printedJSON(json);
  (void)velkaro::history::signedJSON(json);
  static const velkaro::history::Facts none;
  // The models and the facts kept beside the printed JSON, in every language.
  if (auto doc = velkaro::history::stored::parse(json))
    for (std::string_view lang : velkaro::history::kStoredLanguages)
      (void)velkaro::history::storedView(*doc, lang, {});
  if (auto kept = velkaro::history::storedFacts(json, "zh-Hans")) {
    compareAndWord(none, *kept);
    compareAndWord(*kept, none);
    if (!velkaro::history::compare(*kept, *kept).empty()) std::abort();
  }
  auto facts = velkaro::history::factsOf(json);
  if (!facts) return;
  compareAndWord(none, *facts);
  compareAndWord(*facts, none);
  if (!velkaro::history::compare(*facts, *facts).empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)velkaro::locales::Load();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  readFacts(bytes);
  if (size >= 4) {
    const std::size_t claimed = std::size_t{data[0]} | std::size_t{data[1]} << 8 |
                                std::size_t{data[2]} << 16 | std::size_t{data[3]} << 24;
    if (auto text = velkaro::history::decompress(bytes.substr(4), claimed)) {
      if (text->size() != claimed) std::abort();
      readFacts(*text);
    }
  }
  return 0;
}
