#include "gui/present/report/history_list.h"

#include "history/changes_text.h"
#include "history/legacy_marks.h"
#include "locales/messages.h"

namespace velkaro::gui::present {

std::vector<HistoryRow> historyRows(const std::vector<history::Listed>& rows,
                                    std::string_view lang) {
  std::vector<HistoryRow> out;
  for (const history::Listed& l : rows) {
    const history::Inspection& r = l.row;
    const auto words = l.firstIssue.find(lang);
    const std::string& issue = words == l.firstIssue.end() ? r.firstIssue : words->second;
    out.push_back({r.id, history::inspectionTime(r), verdictWords(r.verdict, lang),
                   statusPaint(r.verdict), history::markedRowText(r, issue)});
  }
  return out;
}

std::string storedNotice(const history::Inspection& row, std::string_view lang) {
  return locales::In(lang).HistoryStoredNotice(history::inspectionTime(row),
                                               std::to_string(row.id));
}

}  // namespace velkaro::gui::present
