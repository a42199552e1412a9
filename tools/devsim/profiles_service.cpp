// The profile service (MCInstall): the installed configuration profiles with their metadata, and
// the cloud configuration that device enrolment left.
#include <fmt/format.h>

#include "devsim/request_fields.h"
#include "devsim/service_connection.h"
#include "devsim/services.h"

namespace velkaro::devsim {

// Answers profile requests one after another until readRequest() yields nothing or reply() reports
// that the connection is to end. Answers come from the phone's shared fixture; the profile list is
// copied before its Status is added, so the fixture stays as loaded. An unknown or missing
// RequestType is reported as a protocol error, yet the host still gets an error answer and may
// send further requests.
void serveProfiles(ServiceConnection& c) {
  const ServiceFixture& f = *c.phone.services;
  while (auto req = c.readRequest()) {
    auto type = stringField(*req, "RequestType");
    plistx::Dictionary answer;
    if (type == "GetProfileList") {
      answer = f.profileList;
      answer["Status"] = "Acknowledged";
    } else if (type == "GetCloudConfiguration") {
      answer = {{"CloudConfiguration", f.cloudConfiguration}, {"Status", "Acknowledged"}};
    } else {
      c.protocolError(fmt::format("unknown RequestType {:?}", type.value_or("(none)")));
      answer = {{"Status", "Error"},
                {"ErrorChain", plistx::Array{plistx::Dictionary{
                                   {"ErrorCode", 1001},
                                   {"ErrorDomain", "MCInstallationErrorDomain"},
                                   {"LocalizedDescription", "The request is not supported."}}}}};
    }
    if (!c.reply(answer)) return;
  }
}

}  // namespace velkaro::devsim
