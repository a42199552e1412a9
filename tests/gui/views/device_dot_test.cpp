#include "gui/views/device_dot.h"

#include <gtest/gtest.h>

namespace velkaro::gui {
namespace {

TEST(DeviceDot, ColourByPhase) {
  Palette t = darkTheme();
  using S = inspect::Status;
  struct Case {
    phase p;
    std::optional<S> verdict;
    QColor dot;
  } cases[] = {
      {phaseConnecting, std::nullopt, kInfoBlue}, {phaseInspecting, S::Fail, kInfoBlue},
      {phasePairing, std::nullopt, t.warning},    {phaseFailed, S::Pass, t.danger},
      {phaseOverview, std::nullopt, t.accent},    {phaseOverview, S::Warn, t.warning},
      {phaseReport, S::Pass, t.success},          {phaseReport, S::Info, kInfoBlue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.p));
    EXPECT_EQ(dotColor(t, c.p, c.verdict), c.dot);
  }
}

TEST(DeviceDot, LegendTellsStatesFromVerdictsOfTheSameColour) {
  const inspect::Verdict warn{"Some items need attention", inspect::Status::Warn};
  const inspect::Verdict fail{"Problems found, check carefully", inspect::Status::Fail};
  struct Case {
    phase p;
    std::optional<inspect::Verdict> verdict;
    DotLegend want;
  } cases[] = {
      {phasePairing, std::nullopt, {true, "Waiting for trust"}},
      {phaseReport, warn, {false, "Some items need attention"}},
      {phaseFailed, std::nullopt, {true, "Stopped with an error"}},
      {phaseReport, fail, {false, "Problems found, check carefully"}},
      {phaseOverview, std::nullopt, {false, "Read, not inspected yet"}},
      {phaseConnecting, std::nullopt, {true, "Connecting to the device"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want.tip);
    EXPECT_EQ(dotLegend("en", c.p, c.verdict), c.want);
  }
  // Amber and red each stand for a state and a verdict; the ring or fill tells them apart.
  EXPECT_EQ(dotColor(lightTheme(), phasePairing, std::nullopt),
            dotColor(lightTheme(), phaseReport, inspect::Status::Warn));
}

}  // namespace
}  // namespace velkaro::gui
