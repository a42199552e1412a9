// devState and phase: what the window knows of one attached device, and the helpers that name it
// and build its report and overview in the interface language of the moment.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "device/basic.h"
#include "gui/export/export_file.h"
#include "history/compare.h"
#include "history/inspection.h"
#include "inspect/analysis/overview.h"
#include "inspect/analysis/report.h"
#include "inspect/record/raw_data.h"
#include "inspect/record/step.h"
#include "usbmux/device.h"

namespace velkaro::gui {

enum class phase : int {
  phaseConnecting = 0,
  phasePairing = 1,
  phaseOverview = 2,
  phaseInspecting = 3,
  phaseReport = 4,
  phaseFailed = 5,
};
using enum phase;

// A text on screen that follows a later change of language.
using StepText = std::function<std::string(std::string_view lang)>;

// The catalogue message `key` in whatever language it is asked for.
StepText stepOf(std::string key);
// ErrorText of `err` in whatever language it is asked for.
StepText errorStep(Error err);
// A collection stage's text in whatever language it is asked for.
StepText stageStep(inspect::Step step);

using TimePoint = std::chrono::system_clock::time_point;

// How an inspection stopped before its end, so that nothing of it was kept.
enum class Cut { Unplugged, ConnectionLost };

struct devState {
  // The connection the device's work uses: its cable connection when it has one.
  usbmux::Device dev;
  // Every connection the multiplexer lists for this phone (cable and network).
  std::vector<usbmux::Device> links;
  // Unplugged while its report was on screen: the report stays readable until the user moves on.
  bool gone = false;
  device::Basic basic;
  gui::phase phase = phaseConnecting;
  StepText step;
  std::optional<Error> err;
  std::shared_ptr<const inspect::RawData> info;
  TimePoint infoTime{};
  std::shared_ptr<const inspect::Overview> overview;
  std::shared_ptr<const inspect::RawData> raw;
  TimePoint time{};
  std::shared_ptr<const inspect::Report> report;
  // The history: the phone's newest stored inspection (the overview's "last inspected" line),
  // read when its overview first shows and replaced when Inspect stores one.
  std::optional<history::Inspection> lastStored;
  // The inspection this run's report was compared with and what changed since; none until the
  // report was stored, or when the phone had not been inspected before.
  std::optional<history::Inspection> previous;
  // By language; the panel takes the window's, or English for a language the history has none in.
  std::map<std::string, std::vector<history::Change>, std::less<>> changes;
  // A stored inspection opened read-only from the history list, its row without the JSON: the
  // report page shows it instead of the phone's live page until the user goes back.
  std::optional<history::Inspection> storedRow;
  std::shared_ptr<const inspect::Report> storedReport;
  // The same stored inspection in each language it keeps; empty for a row from before they were.
  std::map<std::string, std::shared_ptr<const inspect::Report>, std::less<>> storedViews;
  // Its JSON as printed and as signed when it was made, for its exports.
  std::shared_ptr<const StoredDocument> storedDocument;
  // The last inspection stopped before its end: the page says so; an earlier report stays.
  std::optional<Cut> cut;
  // Why this run's inspection was not kept; the report is shown all the same.
  std::optional<Error> historyError;
  // The current run's cancellation; empty until the first run starts.
  std::optional<std::stop_source> cancel;

  // The controller's part: makes the report or the overview anew when it is missing or was made
  // in another language, a summary's device name filling basic.DeviceName; whether it did.
  bool refreshReport(std::string_view lang);
  bool refreshOverview(std::string_view lang);
  // Readers: the kept report or overview when it is in `lang`, else one made for the caller
  // alone (the kept one stays as it is).
  std::shared_ptr<const inspect::Report> reportIn(std::string_view lang) const;
  std::shared_ptr<const inspect::Overview> overviewIn(std::string_view lang) const;
  // What changed since `previous`, worded for `lang`.
  const std::vector<history::Change>& changesIn(std::string_view lang) const;
  // The open stored inspection in `lang`, or as it was recorded when it keeps no such language.
  std::shared_ptr<const inspect::Report> storedReportIn(std::string_view lang) const;
  std::string title(std::string_view lang) const;
  std::string subtitle(std::string_view lang) const;
};

// The page the window shows for the selected device `d` (null: none): "welcome", "busy",
// "pairing", "error", "overview" or "report".
const char* pageOf(const devState* d);

}  // namespace velkaro::gui
