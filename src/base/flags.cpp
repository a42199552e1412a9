#include "base/flags.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

namespace velkaro {
namespace {

std::optional<bool> parseBool(std::string_view v) {
  for (std::string_view t : {"1", "t", "T", "true", "TRUE", "True"})
    if (v == t) return true;
  for (std::string_view f : {"0", "f", "F", "false", "FALSE", "False"})
    if (v == f) return false;
  return std::nullopt;
}

}  // namespace

void FlagSet::addBool(std::string name, bool* target, std::string help) {
  flags.push_back({std::move(name), true, target, nullptr, std::move(help)});
}

void FlagSet::addString(std::string name, std::string* target, std::string help) {
  flags.push_back({std::move(name), false, nullptr, target, std::move(help)});
}

void FlagSet::addStrings(std::string name, std::vector<std::string>* target, std::string help) {
  flags.push_back({std::move(name), false, nullptr, nullptr, std::move(help), target});
}

const FlagSet::Flag* FlagSet::find(std::string_view name) const {
  for (const Flag& f : flags)
    if (f.name == name) return &f;
  return nullptr;
}

FlagSet::Outcome FlagSet::parse(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg.size() < 2 || arg[0] != '-') {
      remaining.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      return Outcome::Parsed;
    }
    std::string_view body = arg.substr(1);
    if (body[0] == '-') {
      body.remove_prefix(1);
      if (body.empty()) {  // "--" ends the flags
        remaining.assign(args.begin() + static_cast<std::ptrdiff_t>(i + 1), args.end());
        return Outcome::Parsed;
      }
    }
    if (body.empty() || body[0] == '-' || body[0] == '=') {
      error = fmt::format("bad flag syntax: {}", arg);
      return Outcome::Bad;
    }
    std::string_view name = body;
    std::optional<std::string_view> value;
    if (auto eq = body.find('='); eq != std::string_view::npos) {
      name = body.substr(0, eq);
      value = body.substr(eq + 1);
    }
    const Flag* flag = find(name);
    if (!flag) {
      if (name == "h" || name == "help") return Outcome::Help;
      error = fmt::format("flag provided but not defined: -{}", name);
      return Outcome::Bad;
    }
    named.push_back(flag->name);
    if (flag->isBool) {
      if (!value) {
        *flag->boolTarget = true;
        continue;
      }
      auto b = parseBool(*value);
      if (!b) {
        error = fmt::format("invalid boolean value \"{}\" for -{}: parse error", *value, name);
        return Outcome::Bad;
      }
      *flag->boolTarget = *b;
      continue;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        error = fmt::format("flag needs an argument: -{}", name);
        return Outcome::Bad;
      }
      value = args[++i];
    }
    if (flag->listTarget)
      flag->listTarget->emplace_back(*value);
    else
      *flag->stringTarget = std::string(*value);
  }
  return Outcome::Parsed;
}

bool FlagSet::given(std::string_view name) const {
  return std::find(named.begin(), named.end(), name) != named.end();
}

std::string FlagSet::usage(std::string_view program) const {
  std::vector<const Flag*> sorted;
  for (const Flag& f : flags) sorted.push_back(&f);
  std::ranges::sort(sorted, {}, &Flag::name);
  std::string out = fmt::format("Usage of {}:\n", program);
  for (const Flag* f : sorted)
    out += fmt::format("  -{}{}\n    \t{}\n", f->name, f->isBool ? "" : " string", f->help);
  return out;
}

}  // namespace velkaro
