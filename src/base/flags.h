// Go-style command-line flags: -name or --name, values as "-name value" or "-name=value",
// booleans as "-name" or "-name=true", parsing stops at the first argument that is no flag.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

// Hand-written because getopt_long has no single-dash long names and no Go-style value rules.
class FlagSet {
 public:
  enum class Outcome { Parsed, Help, Bad };

  void addBool(std::string name, bool* target, std::string help);
  void addString(std::string name, std::string* target, std::string help);
  // A flag that may be given several times; each value is appended in command-line order.
  void addStrings(std::string name, std::vector<std::string>* target, std::string help);

  // On Bad, `complaint` holds the parser's message.
  Outcome parse(const std::vector<std::string>& args);
  const std::string& complaint() const { return error; }
  // Whether the command line named the flag, whatever its value (an empty value included).
  bool given(std::string_view name) const;
  // The arguments after the flags (after "--" when that ended them), once parsed.
  std::vector<std::string> rest() const { return remaining; }

  // The flag list with help texts, one flag per entry, sorted by name.
  std::string usage(std::string_view program) const;

 private:
  struct Flag {
    std::string name;
    bool isBool = false;
    bool* boolTarget = nullptr;
    std::string* stringTarget = nullptr;
    std::string help;
    std::vector<std::string>* listTarget = nullptr;
  };
  const Flag* find(std::string_view name) const;

  std::vector<Flag> flags;
  std::string error;
  std::vector<std::string> remaining;
  std::vector<std::string> named;
};

}  // namespace velkaro
