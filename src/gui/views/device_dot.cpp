#include "gui/views/device_dot.h"

#include "locales/messages.h"

namespace velkaro::gui {

QColor dotColor(const Palette& t, phase p, std::optional<inspect::Status> verdict) {
  switch (p) {
    case phasePairing:
      return t.warning;
    case phaseFailed:
      return t.danger;
    case phaseOverview:
      return verdict ? statusColor(t, *verdict) : t.accent;
    case phaseReport:
      return verdict ? statusColor(t, *verdict) : t.muted;
    default:
      return kInfoBlue;
  }
}

DotLegend dotLegend(std::string_view lang, phase p,
                    const std::optional<inspect::Verdict>& verdict) {
  const auto m = locales::In(lang);
  switch (p) {
    case phasePairing:
      return {true, m.PairingTitle()};
    case phaseFailed:
      return {true, m.DotFailed()};
    case phaseOverview:
    case phaseReport:
      if (verdict) return {false, verdict->Text};
      return {false, m.DotNotInspected()};
    case phaseInspecting:
      return {true, m.StepInspecting()};
    default:
      return {true, m.StepConnecting()};
  }
}

}  // namespace velkaro::gui
