#include "inspect/record/step.h"

#include <fmt/format.h>

#include "locales/messages.h"

namespace velkaro::inspect {

std::string StepText(Step step, std::string_view lang, std::string_view target) {
  const auto m = locales::In(lang);
  switch (step) {
    case StepDeviceInfo:
      return m.StepDeviceInfo();
    case StepDiagnostics:
      return m.StepDiagnostics();
    case StepAnalytics:
      return m.StepAnalytics();
    case StepApps:
      return m.StepApps();
    case StepJailbreak:
      return m.StepJailbreak();
    case StepProfiles:
      return m.StepProfiles();
    case StepReadDomain:
      return m.StepReadDomain(target);
    case StepReadBattery:
      return m.StepReadBattery();
    case StepStartDiagnostics:
      return m.StepStartDiagnostics();
    case StepReadApps:
      return m.StepReadApps();
    case StepReadProfiles:
      return m.StepReadProfiles();
    case StepReconnect:
      return m.StepReconnect();
  }
  return fmt::format("step {}", static_cast<int>(step));
}

std::string StepError::text() const { return StepText(Step, "en", Target) + ": " + Err.text(); }

velkaro::Error StepError::error() const {
  // The record is the detail and its cause the one cause: as<StepError> finds the record, is()
  // still reaches the cause.
  return velkaro::Error::typed(*this, text(), {Err});
}

velkaro::Error stepError(Step step, std::string target, velkaro::Error cause) {
  return StepError{step, std::move(target), std::move(cause)}.error();
}

}  // namespace velkaro::inspect
