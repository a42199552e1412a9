#include "gui/views/report_parts.h"

#include "gui/rows/notify_field.h"

namespace velkaro::gui {

void ReportTexts::set(Values n) {
  using T = ReportTexts;
  setField(this, v.overview, std::move(n.overview), &T::overviewChanged);
  setField(this, v.hideIdentifiers, std::move(n.hideIdentifiers), &T::hideIdentifiersChanged);
  setField(this, v.inspectAgain, std::move(n.inspectAgain), &T::inspectAgainChanged);
  setField(this, v.copy, std::move(n.copy), &T::copyChanged);
  setField(this, v.exportText, std::move(n.exportText), &T::exportTextChanged);
  setField(this, v.factsTitle, std::move(n.factsTitle), &T::factsTitleChanged);
  setField(this, v.manualTitle, std::move(n.manualTitle), &T::manualTitleChanged);
  setField(this, v.manualHint, std::move(n.manualHint), &T::manualHintChanged);
  setField(this, v.errorsTitle, std::move(n.errorsTitle), &T::errorsTitleChanged);
  setField(this, v.deviceGone, std::move(n.deviceGone), &T::deviceGoneChanged);
  setField(this, v.signedBy, std::move(n.signedBy), &T::signedByChanged);
}

void ReportVerdictCard::set(Values n) {
  using T = ReportVerdictCard;
  setField(this, v.text, std::move(n.text), &T::textChanged);
  setField(this, v.color, n.color, &T::colorChanged);
  setField(this, v.icon, std::move(n.icon), &T::iconChanged);
  chipRows.set(std::move(n.chips));
}

void ReportBannerCard::set(Values n) {
  using T = ReportBannerCard;
  setField(this, v.icon, std::move(n.icon), &T::iconChanged);
  setField(this, v.color, n.color, &T::colorChanged);
  setField(this, v.fill, n.fill, &T::fillChanged);
  setField(this, v.border, n.border, &T::borderChanged);
  setField(this, v.verdictText, std::move(n.verdictText), &T::verdictTextChanged);
  issueRows.set(std::move(n.issues));
  setField(this, v.total, std::move(n.total), &T::totalChanged);
  setField(this, v.time, std::move(n.time), &T::timeChanged);
}

void ReportChangesPanel::set(Values n) {
  using T = ReportChangesPanel;
  // The lines first: the panel is shown once it has them.
  lineRows.set(std::move(n.lines));
  setField(this, v.heading, std::move(n.heading), &T::headingChanged);
  setField(this, v.shown, n.shown, &T::shownChanged);
}

void ReportStoredPanel::set(Values n) {
  using T = ReportStoredPanel;
  setField(this, v.text, std::move(n.text), &T::textChanged);
  setField(this, v.back, std::move(n.back), &T::backChanged);
  setField(this, v.shown, n.shown, &T::shownChanged);
}

QVariant FactRow::value(int role) const {
  switch (role) {
    case LabelRole:
      return label;
    case ValueRole:
      return text;
    case MutedRole:
      return muted;
    default:
      return {};
  }
}

QVariant TableColumn::value(int role) const {
  switch (role) {
    case CaptionRole:
      return text;
    case ColumnWidthRole:
      return width;
    default:
      return {};
  }
}

}  // namespace velkaro::gui
