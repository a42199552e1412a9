#include "history/listed_inspection.h"

#include "history/stored_facts.h"
#include "history/stored_json.h"
#include "history/stored_views.h"

namespace velkaro::history {

Listed listed(Inspection row) {
  Listed out;
  if (auto doc = stored::parse(row.report, kFactsMember)) {
    const stored::json& words =
        stored::member(stored::member(stored::member(*doc, kFactsMember), "Verdict"), "FirstIssue");
    for (std::string_view lang : kStoredLanguages)
      if (const stored::json& w = stored::member(words, std::string(lang).c_str()); w.is_string())
        out.firstIssue.emplace(lang, w.get<std::string>());
  }
  row.report.clear();
  row.report.shrink_to_fit();
  out.row = std::move(row);
  return out;
}

}  // namespace velkaro::history
