#include "gui/present/overview/info_card.h"

#include "locales/messages.h"

namespace velkaro::gui::present {

std::optional<Paint> valueColor(std::string_view lang, std::string_view label,
                                std::string_view value) {
  const auto m = locales::In(lang);
  if (label == m.CheckFindMy() && value == m.FindMyOn()) return Paint::of(ThemeRole::Warning);
  if (value == m.ValueOn()) return Paint::of(ThemeRole::Success);
  if (value == m.ActivationActivated()) return Paint::of(ThemeRole::Accent);
  if (value == m.ValueOff()) return Paint::of(ThemeRole::MutedText);
  return std::nullopt;
}

Paint linkPaint(bool enabled, bool hovered) {
  if (!enabled) return Paint::of(ThemeRole::MutedText, 0.6);
  return Paint::of(ThemeRole::Accent, hovered ? 0.75 : 1);
}

std::vector<InfoRow> infoRows(const inspect::Overview& overview) {
  const auto m = locales::In(overview.Lang);
  const std::string findMy = m.CheckFindMy();
  std::vector<InfoRow> rows;
  for (const inspect::Field& f : overview.Fields) {
    Row row = placeholderRow(f.Label, f.Value);
    if (!f.Value.empty()) row.valuePaint = valueColor(overview.Lang, f.Label, f.Value);
    rows.push_back({InfoRow::Kind::Field, f.Label, std::move(row), std::nullopt});
    if (f.Label != findMy) continue;
    const bool icloudOn = overview.ICloud && overview.ICloud->On();
    rows.push_back({InfoRow::Kind::ICloud, "icloud",
                    Row{m.ICloudLabel(), icloudOn ? m.ValueOn() : m.ValueOff(),
                        Paint::of(icloudOn ? ThemeRole::Success : ThemeRole::MutedText)},
                    Link{m.ActionICloudDetails(), icloudOn, false}});
    rows.push_back({InfoRow::Kind::Warranty, "warranty", Row{m.FieldWarranty(), {}},
                    Link{m.ActionCheckWarranty(), !overview.Summary.Serial.empty(), true}});
  }
  return rows;
}

}  // namespace velkaro::gui::present
