// A message catalogue: languages made of ARB files (JSON objects of ICU MessageFormat texts),
// looked up by key with fallbacks and formatted with named arguments. Safe for concurrent use.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "locales/arg.h"

namespace velkaro::locales {

// One language's file: its BCP 47 tag and its JSON text.
struct CatalogueFile {
  std::string tag;
  std::string content;
};

class Catalogue {
 public:
  // Fails when a tag is no BCP 47 tag, appears twice, or when no file is the source language.
  // File contents are only read on a language's first lookup, so a broken file fails nothing
  // here: it contributes no messages.
  static Result<std::unique_ptr<Catalogue>> Create(std::vector<CatalogueFile> files,
                                                   std::string_view source = "en");
  ~Catalogue();
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  // The key's text in the best language for `lang`, formatted; never fails. The key itself
  // when no language holds a usable message for it.
  std::string Format(std::string_view lang, std::string_view key, const Args& args = {}) const;

  // The source language first, then the others in byte order.
  const std::vector<std::string>& Languages() const;

 private:
  struct Impl;
  explicit Catalogue(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl;
};

}  // namespace velkaro::locales
