/*
 * Asks the installation proxy for the installed apps and gathers its run of replies into one list.
 * ListApps opens the service and runs browse under a single deadline; browse sends one request,
 * then turns each dictionary entry into an App and appends it straight to the result's own vector.
 * That is why the apps gathered before a failure are still there beside the error.
 */
#include "services/apps.h"

#include "plistx/plist.h"
#include "services/errors.h"

namespace velkaro::services {
namespace {

App appFrom(const plistx::Dictionary& d) {
  App app;
  app.BundleID = plistx::StringAt(d, "CFBundleIdentifier");
  app.Name = plistx::StringAt(d, "CFBundleDisplayName");
  if (app.Name.empty()) app.Name = plistx::StringAt(d, "CFBundleName");
  app.Version = plistx::StringAt(d, "CFBundleShortVersionString");
  app.Type = plistx::StringAt(d, "ApplicationType");
  // Wrapping arithmetic: a hostile device must not make the sum undefined behaviour.
  app.DiskUsage =
      static_cast<std::int64_t>(static_cast<std::uint64_t>(plistx::IntAt(d, "StaticDiskUsage")) +
                                static_cast<std::uint64_t>(plistx::IntAt(d, "DynamicDiskUsage")));
  return app;
}

plistx::Dictionary browseRequest() {
  plistx::Array attributes{
      "CFBundleIdentifier", "CFBundleDisplayName", "CFBundleName",    "CFBundleShortVersionString",
      "ApplicationType",    "StaticDiskUsage",     "DynamicDiskUsage"};
  return {{"Command", "Browse"},
          {"ClientOptions", plistx::Dictionary{{"ApplicationType", "Any"},
                                               {"ReturnAttributes", std::move(attributes)}}}};
}

// Counts the texts only, as these are the fields whose length the device chooses.
std::size_t textBytes(const App& app) {
  return app.BundleID.size() + app.Name.size() + app.Version.size() + app.Type.size();
}

// Reads replies until "Complete", appending their apps.
Result<void> browse(Stream& s, std::vector<App>& apps) {
  VK_TRY(plistx::WriteFramed(s, plistx::Value(browseRequest())));
  std::size_t bytes = 0;
  for (;;) {
    VK_ASSIGN_OR_RETURN(plistx::Dictionary reply, plistx::ReadFramed(s));
    if (std::string err = plistx::StringAt(reply, "Error"); !err.empty())
      return fail("installation_proxy: " + err);
    // The list is read before the status is tested, so apps in the very reply that says "Complete"
    // are kept. A reply without a list, or an entry that is not a dictionary, is passed over.
    if (const plistx::Value* list = plistx::find(reply, "CurrentList"))
      if (const auto* entries = list->get<plistx::Array>())
        for (const plistx::Value& entry : *entries)
          if (const plistx::Dictionary* d = plistx::Dict(entry)) {
            App app = appFrom(*d);
            bytes += textBytes(app);
            // Tested before the append: with 50,000 apps kept, the next one ends the listing and
            // is dropped, and so is an app whose texts push the sum over the byte bound.
            if (apps.size() == kMaxApps || bytes > kMaxAppBytes)
              return fail(tooLarge({TooLarge::What::Apps, kMaxApps, kMaxAppBytes}));
            apps.push_back(std::move(app));
          }
    if (plistx::StringAt(reply, "Status") == "Complete") return {};
  }
}

}  // namespace

AppListing ListApps(ServiceHost& host) {
  AppListing out;
  auto stream = host.OpenService(kInstallationProxy);
  if (!stream) {
    out.Err = stream.error();
    return out;
  }
  Stream& s = **stream;
  Result<void> listed;
  {
    // One deadline for the whole listing, however many replies it takes.
    DeadlineScope deadline(s, kListAppsTimeout);
    listed = browse(s, out.Apps);
  }
  s.close();
  if (!listed) out.Err = listed.error();
  return out;
}

AppListing ListApps(lockdown::Client& client) {
  LockdownHost host(client);
  return ListApps(host);
}

}  // namespace velkaro::services
