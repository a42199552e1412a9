// Step and StepError: the stages of a collection run and the record of a stage that failed, so
// that the report can list what could not be read and say why.
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"

namespace velkaro::inspect {

// Values 0 to 5 are the stages reported as progress; 6 to 11 are sub-steps that only appear in
// errors. Other values may arrive from a cast and are printed as numbers.
enum class Step : int {
  StepDeviceInfo = 0,
  StepDiagnostics = 1,
  StepAnalytics = 2,
  StepApps = 3,
  StepJailbreak = 4,
  StepProfiles = 5,
  StepReadDomain = 6,
  StepReadBattery = 7,
  StepStartDiagnostics = 8,
  StepReadApps = 9,
  StepReadProfiles = 10,
  StepReconnect = 11,
};
using enum Step;

// The step's text in `lang`; only StepReadDomain uses the target (the domain name). Unknown
// values give "step N", not localised.
std::string StepText(Step step, std::string_view lang, std::string_view target = {});

// A failed step of a run: which one, on what, and why.
struct StepError {
  inspect::Step Step = StepDeviceInfo;
  std::string Target;  // the domain name for StepReadDomain, empty otherwise
  velkaro::Error Err{std::string()};

  // "<English step text>: <cause>", whatever the interface language.
  std::string text() const;
  // The error value that carries this record as its typed detail and keeps the cause findable by
  // is() and as<>() through any number of step layers.
  velkaro::Error error() const;
};

// Shorthand for StepError{step, target, cause}.error().
velkaro::Error stepError(Step step, std::string target, velkaro::Error cause);

}  // namespace velkaro::inspect
