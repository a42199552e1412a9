// The iCloud details dialog's rows: one on-off row per sync class, then the backup state and
// the last backup in local time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/present/rows.h"
#include "inspect/analysis/icloud.h"

namespace velkaro::gui::present {

// "Not reported" muted when not known; "On" in success at weight 600; "Off" muted.
Row onOffRow(std::string_view lang, std::string label, bool on, bool known);

std::vector<Row> syncRows(std::string_view lang, const inspect::ICloud& icloud);

// iCloud Backup, then the last backup unless it is unknown.
std::vector<Row> backupRows(std::string_view lang, const inspect::ICloud& icloud);

}  // namespace velkaro::gui::present
