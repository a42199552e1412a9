// The catalogue files compiled into the program, by file name ("en.json").
// The definition is generated at build time from the files beside this header.
#pragma once

#include <span>
#include <string_view>

namespace velkaro::locales {

struct EmbeddedFile {
  std::string_view name;
  std::string_view content;
};

std::span<const EmbeddedFile> EmbeddedCatalogueFiles();

}  // namespace velkaro::locales
