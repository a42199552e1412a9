// The history in the window: the overview card's line naming the phone's last stored inspection,
// and the report's panel of what changed since the previous one, worded as -compare words it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "history/compare.h"
#include "history/inspection.h"
#include "history/location.h"
#include "inspect/report/mask.h"

namespace velkaro::gui::present {

// A stored verdict worded in `lang` from its status, whatever language its report was made in.
std::string verdictWords(inspect::Status verdict, std::string_view lang);

// "Last inspected 2024-03-17 14:05:09: No problems found". The verdict is worded in `lang` from
// its status, so the line follows the window's language whatever language the stored report was
// read in.
std::string lastInspected(const history::Inspection& last, std::string_view lang);

struct ChangeLine {
  std::string text{};
  bool finding = false;  // the phone's identity changed: shown in the danger colour

  bool operator==(const ChangeLine&) const = default;
};

struct ChangesPanel {
  std::string heading{};  // "Changes since … (inspection 4):", or "Nothing changed since …"
  std::vector<ChangeLine> lines{};
};

// The values of identifiers are marked by what changed, and `mask` shows each line.
ChangesPanel changesPanel(const history::Inspection& older,
                          const std::vector<history::Change>& changes, std::string_view lang,
                          const inspect::Mask& mask);

// The sidebar's privacy note: where the reports go as well as that nothing else leaves.
std::string privacyNote(history::Location::Kind place, std::string_view lang);

// The clear button's question: the shown phone's inspections or every phone's, or only every
// phone's when no phone is shown (`phoneName` empty).
std::string clearQuestion(const std::string& phoneName, std::string_view lang);

}  // namespace velkaro::gui::present
