// Go-style command-line flags: -name or --name, values as "-name value" or "-name=value",
// booleans as "-name" or "-name=true", parsing stops at the first argument that is no flag.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro::cli {

// Hand-written because getopt_long has no single-dash long names and no Go-style value rules.
class FlagSet {
 public:
  enum class Outcome { Parsed, Help, Bad };

  void addBool(std::string name, bool* target, std::string help);
  void addString(std::string name, std::string* target, std::string help);

  // On Bad, `complaint` holds the parser's message.
  Outcome parse(const std::vector<std::string>& args);
  const std::string& complaint() const { return error; }

  // The flag list with help texts, one flag per entry, sorted by name.
  std::string usage(std::string_view program) const;

 private:
  struct Flag {
    std::string name;
    bool isBool = false;
    bool* boolTarget = nullptr;
    std::string* stringTarget = nullptr;
    std::string help;
  };
  const Flag* find(std::string_view name) const;

  std::vector<Flag> flags;
  std::string error;
};

}  // namespace velkaro::cli
