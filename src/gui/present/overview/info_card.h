// The overview's information card: the ten key fields with their value colours, and the iCloud
// and warranty rows right after the Activation Lock row.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/present/paint.h"
#include "gui/present/rows.h"
#include "inspect/analysis/overview.h"

namespace velkaro::gui::present {

// The colour of a field's value, texts in `lang`: Activation Lock "On" warning, any other "On"
// success, "Activated" accent, "Off" muted text; none for anything else.
std::optional<Paint> valueColor(std::string_view lang, std::string_view label,
                                std::string_view value);

// A text link: accent while enabled (tinted by 0.75 under the pointer), muted text tinted by 0.6
// while disabled.
Paint linkPaint(bool enabled, bool hovered);

struct Link {
  std::string label{};
  bool enabled = false;
  bool externalIcon = false;

  bool operator==(const Link&) const = default;
};

struct InfoRow {
  enum class Kind { Field, ICloud, Warranty };
  Kind kind = Kind::Field;
  std::string key{};  // the field's label, or "icloud" and "warranty"
  Row row{};
  std::optional<Link> link{};
};

// One row per field in order ("--" for an empty value), the iCloud row (on when the overview's
// iCloud is on; its "Details" link enabled only then) and the warranty row (its link enabled
// only with a serial number) right after the Activation Lock row, and not at all without one.
std::vector<InfoRow> infoRows(const inspect::Overview& overview);

}  // namespace velkaro::gui::present
