#include "locales/locales.h"

#include <memory>
#include <mutex>
#include <optional>

#include "locales/catalogue.h"
#include "locales/embedded.h"

namespace velkaro::locales {
namespace {

// The language every text has and every lookup falls back to.
constexpr const char* kSourceLanguage = "en";

struct Process {
  std::once_flag once;
  std::unique_ptr<Catalogue> catalogue;
  std::optional<Error> error;
};

Process& process() {
  static Process p;
  return p;
}

// The catalogue of the compiled-in files, made once; null when the build is broken.
const Catalogue* catalogue() {
  Process& p = process();
  std::call_once(p.once, [&p] {
    std::vector<CatalogueFile> files;
    for (const EmbeddedFile& f : EmbeddedCatalogueFiles()) {
      constexpr std::string_view suffix = ".json";
      if (!f.name.ends_with(suffix)) continue;
      files.push_back(
          {std::string(f.name.substr(0, f.name.size() - suffix.size())), std::string(f.content)});
    }
    auto made = Catalogue::Create(std::move(files), kSourceLanguage);
    if (made)
      p.catalogue = std::move(*made);
    else
      p.error = Error::wrap("load message catalogue", made.error());
  });
  return p.catalogue.get();
}

}  // namespace

Result<void> Load() {
  if (catalogue() == nullptr) return fail(*process().error);
  return {};
}

std::string Format(std::string_view lang, std::string_view key, const Args& args) {
  const Catalogue* c = catalogue();
  return c ? c->Format(lang, key, args) : std::string(key);
}

const std::vector<std::string>& Languages() {
  static const std::vector<std::string> none;
  const Catalogue* c = catalogue();
  return c ? c->Languages() : none;
}

std::string ChooseLanguage(const std::vector<std::string>& preferred) {
  std::string chosen = Match(preferred, Languages());
  return chosen.empty() ? kSourceLanguage : chosen;
}

}  // namespace velkaro::locales
