// The report's checks table: checks grouped by category in the order the categories first
// occur, with alternate shading that restarts in each category, and every cell's text ready to
// show, masked where it may hold an identifier.
#pragma once

#include <string>
#include <vector>

#include "gui/present/paint.h"
#include "inspect/analysis/report.h"
#include "inspect/report/mask.h"

namespace velkaro::gui::present {

struct ColumnTitle {
  std::string text{};
  int width = 0;  // 0: shares the free width equally with the other such column

  bool operator==(const ColumnTitle&) const = default;
};

// Check (140), Factory value, Read value, Result (84).
std::vector<ColumnTitle> checksHeader(std::string_view lang);

struct Cell {
  std::string value{};  // masked; "--", "Not read" or empty where there is nothing
  std::string date{};   // the reading's date, shown small under it; may be empty
  bool muted = false;   // the value is a placeholder, drawn in the muted text colour

  bool operator==(const Cell&) const = default;
};

struct CheckLine {
  std::string key{};  // category "/" title
  std::string name{};
  bool shaded = false;  // the first, third, fifth... line of its category
  Cell factory{};       // empty cell when the check has no readings
  Cell read{};          // the check's value, or "Not read", when it has no readings
  inspect::Status status = inspect::Status::Unknown;
  std::string statusLabel{};
  std::string statusIcon{};
  Paint statusPaint{};
  std::string detail{};   // under the line: a check that did not pass
  std::string tooltip{};  // the whole line's tooltip: a check that passed
};

struct CheckGroup {
  std::string key{};  // "cat/" and the category
  std::string category{};
  std::vector<CheckLine> lines{};
};

// One reading cell: the masked value with its date, or a muted "--".
Cell readingCell(const inspect::Reading& reading, const inspect::Mask& mask);

CheckLine checkLine(std::string_view lang, bool shaded, const inspect::Mask& mask,
                    const inspect::Check& c);

std::vector<CheckGroup> checksTable(const inspect::Report& report, const inspect::Mask& mask);

}  // namespace velkaro::gui::present
