#include "inspect/record/status.h"

#include "locales/messages.h"

namespace velkaro::inspect {

std::string_view String(Status s) {
  switch (s) {
    case Status::Pass:
      return "pass";
    case Status::Info:
      return "info";
    case Status::Warn:
      return "warn";
    case Status::Fail:
      return "fail";
    default:
      return "unknown";
  }
}

std::string Label(Status s, std::string_view lang) {
  const auto m = locales::In(lang);
  switch (s) {
    case Status::Pass:
      return m.StatusPass();
    case Status::Info:
      return m.StatusInfo();
    case Status::Warn:
      return m.StatusWarn();
    case Status::Fail:
      return m.StatusFail();
    default:
      return m.StatusUnknown();
  }
}

int severity(Status s) {
  switch (s) {
    case Status::Pass:
      return 0;
    case Status::Info:
      return 1;
    case Status::Warn:
      return 3;
    case Status::Fail:
      return 4;
    default:
      return 2;
  }
}

}  // namespace velkaro::inspect
