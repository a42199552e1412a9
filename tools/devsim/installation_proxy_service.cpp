// The installation proxy: Browse lists the installed apps with the asked-for attributes, in
// several replies, the last saying "Complete".
#include <fmt/format.h>

#include <algorithm>

#include "devsim/request_fields.h"
#include "devsim/service_connection.h"
#include "devsim/services.h"

namespace velkaro::devsim {
namespace {

// The attributes of `app` that the host asked for (all when it named none).
plistx::Dictionary selected(const plistx::Dictionary& app, const plistx::Array* attributes) {
  // Null means the host named no attributes and gets the app whole; an empty array is not null and
  // yields an empty dictionary for every app.
  if (!attributes) return app;
  plistx::Dictionary out;
  // An attribute the app lacks is left out without an error, and one asked for twice is written
  // once.
  for (const plistx::Value& a : *attributes)
    if (const std::string* name = a.get<std::string>())
      if (const plistx::Value* v = plistx::find(app, *name)) out[*name] = *v;
  return out;
}

// A tampered phone's listing: batches of made-up apps with long names, until the host hangs up.
bool browseForever(ServiceConnection& c) {
  // With 256 apps a reply and a display name of 16,384 bytes each, the names alone make up 4 MiB
  // of every reply.
  constexpr std::int64_t kBatch = 256;
  const std::string name(16u << 10, 'n');
  // There is no end condition: a failed reply is the only way out, so the result is false whenever
  // this returns. The identifiers run on across batches, app0 to app255 and then app256 onwards,
  // so no app repeats.
  for (std::int64_t at = 0;; at += kBatch) {
    plistx::Array list;
    for (std::int64_t i = 0; i < kBatch; ++i)
      list.emplace_back(
          plistx::Dictionary{{"CFBundleIdentifier", "com.example.app" + std::to_string(at + i)},
                             {"CFBundleDisplayName", name},
                             {"ApplicationType", "User"}});
    if (!c.reply({{"CurrentAmount", kBatch},
                  {"CurrentIndex", at},
                  {"CurrentList", std::move(list)},
                  {"Status", "BrowsingApplications"}}))
      return false;
  }
}

// Checks the options, filters the apps, then sends them in batches. The result says whether the
// connection can still be used, not whether Browse succeeded: a refusal that was delivered counts
// as true, and the caller goes on to the next request.
bool browse(ServiceConnection& c, const plistx::Dictionary& req) {
  const plistx::Dictionary* options = dictField(req, "ClientOptions");
  std::string type = "Any";
  const plistx::Array* attributes = nullptr;
  if (options) {
    if (options->contains("ApplicationType")) {
      auto t = stringField(*options, "ApplicationType");
      // A missing ApplicationType means "Any", but one that is present must be a string with one
      // of these four values.
      if (!t || (*t != "Any" && *t != "User" && *t != "System" && *t != "Internal")) {
        c.protocolError("Browse with an unknown ApplicationType");
        return c.reply({{"Error", "InvalidClientOptions"}});
      }
      type = *t;
    }
    if (const plistx::Value* a = plistx::find(*options, "ReturnAttributes")) {
      attributes = a->get<plistx::Array>();
      // Starts out false when the value is no array, so both mistakes share the refusal below. An
      // empty array passes.
      bool strings = attributes != nullptr;
      if (attributes)
        for (const plistx::Value& v : *attributes) strings = strings && v.holds<std::string>();
      if (!strings) {
        c.protocolError("Browse with ReturnAttributes that are not an array of strings");
        return c.reply({{"Error", "InvalidClientOptions"}});
      }
    }
  }
  plistx::Array apps;
  for (const plistx::Value& v : c.phone.services->apps) {
    const auto* app = v.get<plistx::Dictionary>();
    if (!app) continue;
    // An app without a readable ApplicationType never equals the wanted one, so it is listed only
    // for "Any".
    if (type != "Any" && stringField(*app, "ApplicationType") != type) continue;
    apps.emplace_back(selected(*app, attributes));
  }
  const std::string& error = c.phone.services->browseError;
  // With no app to list, the error is the whole answer; otherwise it follows the first batch, in
  // the loop below.
  if (apps.empty() && !error.empty()) return c.reply({{"Error", error}});
  const std::size_t batch = static_cast<std::size_t>(c.phone.services->browseBatch);
  const auto total = static_cast<std::int64_t>(apps.size());
  // The step is browseBatch, which must be above zero for the loop to advance. With 5 apps and a
  // batch of 2, CurrentIndex goes 0, 2, 4 and CurrentAmount 2, 2, 1, each reply with Total 5.
  for (std::size_t at = 0; at < apps.size(); at += batch) {
    const std::size_t n = std::min(batch, apps.size() - at);
    plistx::Array list(apps.begin() + static_cast<std::ptrdiff_t>(at),
                       apps.begin() + static_cast<std::ptrdiff_t>(at + n));
    if (!c.reply({{"CurrentAmount", static_cast<std::int64_t>(n)},
                  {"CurrentIndex", static_cast<std::int64_t>(at)},
                  {"CurrentList", std::move(list)},
                  {"Status", "BrowsingApplications"},
                  {"Total", total}}))
      return false;
    // A phone whose app database fails part-way (e.g. an app being removed meanwhile).
    if (!error.empty()) return c.reply({{"Error", error}});
  }
  // Reached only when browseError is empty, since a set error has returned by now. The genuine
  // apps go out first, then the made-up ones in place of "Complete".
  if (c.phone.services->endlessBrowse) return browseForever(c);
  return c.reply({{"Status", "Complete"}});
}

}  // namespace

// Serves requests one after another on the same connection. An unknown command is reported and
// refused but does not end the loop; a failed read or write does.
void serveInstallationProxy(ServiceConnection& c) {
  while (auto req = c.readRequest()) {
    auto command = stringField(*req, "Command");
    if (command == "Browse") {
      if (!browse(c, *req)) return;
      continue;
    }
    c.protocolError(fmt::format("unknown command {:?}", command.value_or("(none)")));
    if (!c.reply({{"Error", "UnknownCommand"}})) return;
  }
}

}  // namespace velkaro::devsim
