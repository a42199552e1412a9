// The diagnostics relay: IORegistry queries, "All", MobileGestalt and Goodbye, from the phone's
// diagnostics/ fixture files.
#include <fmt/format.h>

#include "devsim/ioregistry_lookup.h"
#include "devsim/request_fields.h"
#include "devsim/service_connection.h"
#include "devsim/services.h"

namespace velkaro::devsim {
namespace {

plistx::Dictionary success(plistx::Dictionary diagnostics) {
  return {{"Status", "Success"}, {"Diagnostics", std::move(diagnostics)}};
}

const plistx::Dictionary kUnknownRequest{{"Status", "UnknownRequest"}};

plistx::Dictionary ioregistry(ServiceConnection& c, const plistx::Dictionary& req) {
  std::string fields[3];
  const char* names[3] = {"CurrentPlane", "EntryName", "EntryClass"};
  for (int i = 0; i < 3; ++i) {
    if (!req.contains(names[i])) continue;
    auto text = stringField(req, names[i]);
    if (!text || text->empty()) {
      // A host leaves out what it does not look for rather than sending it empty.
      c.protocolError(fmt::format("IORegistry with a {} that is not a non-empty string", names[i]));
      return kUnknownRequest;
    }
    fields[i] = *text;
  }
  const plistx::Dictionary* entry =
      findIORegistryEntry(c.phone.services->ioregistry, fields[0], fields[1], fields[2]);
  // Nothing found is an empty entry, not a failure: that is what the phone answers.
  plistx::Dictionary answer = entry ? *entry : plistx::Dictionary{};
  if (const std::size_t filler = c.phone.services->registryFiller; filler > 0)
    answer["Filler"] = std::string(filler, 'x');
  return success({{"IORegistry", std::move(answer)}});
}

plistx::Dictionary mobileGestalt(ServiceConnection& c, const plistx::Dictionary& req) {
  const plistx::Value* keys = plistx::find(req, "MobileGestaltKeys");
  const auto* list = keys ? keys->get<plistx::Array>() : nullptr;
  bool strings = list && !list->empty();
  if (list)
    for (const plistx::Value& k : *list) strings = strings && k.holds<std::string>();
  if (!strings) {
    c.protocolError("MobileGestalt without a non-empty MobileGestaltKeys array of strings");
    return kUnknownRequest;
  }
  const ServiceFixture& f = *c.phone.services;
  if (!f.mobileGestalt)
    return success({{"MobileGestalt", plistx::Dictionary{{"Status", "MobileGestaltDeprecated"}}}});
  plistx::Dictionary answer{{"Status", "Success"}};
  for (const plistx::Value& k : *list) {
    const std::string& key = *k.get<std::string>();
    if (key == "SysCfg" && f.sysCfg)
      answer[key] = *f.sysCfg;
    else if (const plistx::Value* v = plistx::find(f.gestalt, key))
      answer[key] = *v;
  }
  return success({{"MobileGestalt", std::move(answer)}});
}

}  // namespace

void serveDiagnosticsRelay(ServiceConnection& c) {
  while (auto req = c.readRequest()) {
    auto name = stringField(*req, "Request");
    plistx::Dictionary answer;
    if (!name) {
      c.protocolError("request without a \"Request\" name");
      answer = kUnknownRequest;
    } else if (*name == "Goodbye") {
      (void)c.reply({{"Status", "Success"}});
      return;
    } else if (*name == "IORegistry") {
      answer = ioregistry(c, *req);
    } else if (*name == "All") {
      answer = success(c.phone.services->all);
    } else if (*name == "MobileGestalt") {
      answer = mobileGestalt(c, *req);
    } else {
      c.protocolError(fmt::format("unknown request {:?}", *name));
      answer = kUnknownRequest;
    }
    if (!c.reply(answer)) return;
  }
}

}  // namespace velkaro::devsim
