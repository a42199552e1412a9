#include "locales/catalogue.h"

#include <fmt/core.h>
#include <unicode/fmtable.h>
#include <unicode/locid.h>
#include <unicode/msgfmt.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <shared_mutex>

#include "locales/language_tag.h"
#include "locales/match.h"
#include "locales/pattern_rewrite.h"

namespace velkaro::locales {
namespace {

icu::Locale localeOf(std::string_view tag) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale =
      icu::Locale::forLanguageTag(icu::StringPiece(tag.data(), tag.size()), status);
  return U_SUCCESS(status) ? locale : icu::Locale::getRoot();
}

std::string toUTF8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

// One language's file, parsed on its first lookup.
class LanguageFile {
 public:
  LanguageFile(std::string tag, std::string content)
      : tag(std::move(tag)), content(std::move(content)) {}

  const std::string tag;

  const std::string* find(std::string_view key) {
    std::call_once(parsed, [this] { parse(); });
    auto it = messages.find(key);
    return it == messages.end() ? nullptr : &it->second;
  }

 private:
  // A file that is not a JSON object contributes nothing; metadata and non-text members are
  // skipped one by one.
  void parse() {
    nlohmann::json root = nlohmann::json::parse(content, nullptr, /*allow_exceptions=*/false);
    if (root.is_object()) {
      for (auto& [name, value] : root.items()) {
        if (name.starts_with('@') || !value.is_string()) continue;
        messages.emplace(name, value.get<std::string>());
      }
    }
    std::string().swap(content);
  }

  std::string content;
  std::once_flag parsed;
  std::map<std::string, std::string, std::less<>> messages;
};

icu::Formattable toFormattable(const Arg& arg) {
  if (const auto* text = std::get_if<std::string>(&arg))
    return icu::Formattable(icu::UnicodeString::fromUTF8(*text));
  if (const auto* integer = std::get_if<std::int64_t>(&arg)) return icu::Formattable(*integer);
  // ICU turns a double into its shortest exact decimal before rounding, so 29.95 rounds to
  // 30.0 and not from the binary value just below it.
  return icu::Formattable(std::get<double>(arg));
}

std::optional<std::string> run(const icu::MessageFormat& format, const Args& args) {
  std::vector<icu::UnicodeString> names;
  std::vector<icu::Formattable> values;
  names.reserve(args.size());
  values.reserve(args.size());
  for (const auto& [name, value] : args) {
    names.push_back(icu::UnicodeString::fromUTF8(name));
    values.push_back(toFormattable(value));
  }
  icu::UnicodeString out;
  UErrorCode status = U_ZERO_ERROR;
  format.format(names.data(), values.data(), static_cast<int32_t>(names.size()), out, status);
  if (U_FAILURE(status)) return std::nullopt;
  return toUTF8(out);
}

// Number formats are made from the locale given at construction; the plural rules are looked up
// from the locale set afterwards. So numbers follow the requested language while plural
// categories follow the language the text is written in.
std::unique_ptr<icu::MessageFormat> makeFormat(const icu::UnicodeString& pattern,
                                               const icu::Locale& numberLocale,
                                               const icu::Locale& pluralLocale) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError;
  auto format = std::make_unique<icu::MessageFormat>(pattern, numberLocale, parseError, status);
  if (U_FAILURE(status)) return nullptr;
  if (pluralLocale != numberLocale) format->setLocale(pluralLocale);
  return format;
}

// A message ready to format for one requested language.
struct Compiled {
  icu::UnicodeString source;  // as written, for rewriting arguments given as text
  std::vector<std::string> numberArgs;
  icu::Locale numberLocale;
  icu::Locale pluralLocale;
  std::optional<std::string> fixed;  // the text of a message without arguments
  std::mutex mu;  // MessageFormat::format fills lazy caches inside the object: one caller at a time
  std::unique_ptr<icu::MessageFormat> format;
};

}  // namespace

struct Catalogue::Impl {
  std::string source;
  std::vector<std::string> languages;
  std::vector<std::unique_ptr<LanguageFile>> files;

  mutable std::shared_mutex mu;
  mutable std::map<std::string, std::vector<LanguageFile*>, std::less<>> chains;
  mutable std::map<std::string, std::map<std::string, std::shared_ptr<Compiled>, std::less<>>,
                   std::less<>>
      compiled;

  LanguageFile* file(std::string_view tag) const {
    for (const auto& f : files)
      if (sameTag(f->tag, tag)) return f.get();
    return nullptr;
  }

  // The files to look in, in order: the tag and its parents, then the closest catalogue language
  // and its parents, then the source language.
  std::vector<LanguageFile*> chain(std::string_view lang) const {
    std::vector<std::string> tags;
    auto addWithParents = [&tags](std::string tag) {
      for (; !tag.empty(); tag = parentTag(tag))
        if (std::ranges::none_of(tags, [&](const std::string& t) { return sameTag(t, tag); }))
          tags.push_back(tag);
    };
    const std::string base = withoutExtensions(lang);
    addWithParents(base);
    if (!base.empty() && file(base) == nullptr) addWithParents(Match({base}, languages));
    addWithParents(source);

    std::vector<LanguageFile*> result;
    for (const std::string& tag : tags)
      if (LanguageFile* f = file(tag); f != nullptr && std::ranges::find(result, f) == result.end())
        result.push_back(f);
    return result;
  }

  std::vector<LanguageFile*> cachedChain(std::string_view lang) const {
    {
      std::shared_lock lock(mu);
      if (auto it = chains.find(lang); it != chains.end()) return it->second;
    }
    std::vector<LanguageFile*> result = chain(lang);
    std::unique_lock lock(mu);
    return chains.try_emplace(std::string(lang), std::move(result)).first->second;
  }

  // The first usable message for the key along the language's chain; null when there is none.
  std::shared_ptr<Compiled> compile(std::string_view lang, std::string_view key) const {
    for (LanguageFile* f : cachedChain(lang)) {
      const std::string* text = f->find(key);
      if (text == nullptr) continue;
      icu::UnicodeString sourceText = icu::UnicodeString::fromUTF8(*text);
      std::optional<PreparedPattern> prepared = preparePattern(sourceText);
      if (!prepared) continue;
      const icu::Locale pluralLocale = localeOf(f->tag);
      const icu::Locale numberLocale = lang.empty() ? pluralLocale : localeOf(lang);
      std::unique_ptr<icu::MessageFormat> format =
          makeFormat(prepared->text, numberLocale, pluralLocale);
      if (!format) continue;

      auto c = std::make_shared<Compiled>();
      c->source = std::move(sourceText);
      c->numberArgs = std::move(prepared->numberArgs);
      c->numberLocale = numberLocale;
      c->pluralLocale = pluralLocale;
      if (!prepared->hasArgs) c->fixed = run(*format, {});
      c->format = std::move(format);
      return c;
    }
    return nullptr;
  }

  std::shared_ptr<Compiled> resolve(std::string_view lang, std::string_view key) const {
    {
      std::shared_lock lock(mu);
      if (auto byLang = compiled.find(lang); byLang != compiled.end())
        if (auto it = byLang->second.find(key); it != byLang->second.end()) return it->second;
    }
    std::shared_ptr<Compiled> result = compile(lang, key);
    std::unique_lock lock(mu);
    auto byLang = compiled.try_emplace(std::string(lang)).first;
    return byLang->second.try_emplace(std::string(key), std::move(result)).first->second;
  }

  std::string format(std::string_view lang, std::string_view key, const Args& args) const {
    std::shared_ptr<Compiled> c = resolve(lang, key);
    if (!c) return std::string(key);
    if (c->fixed) return *c->fixed;

    // A number argument given as text prints as that text; ICU itself would refuse it.
    std::vector<std::string> asText;
    for (const std::string& name : c->numberArgs)
      if (auto it = args.find(name);
          it != args.end() && std::holds_alternative<std::string>(it->second))
        asText.push_back(name);

    std::optional<std::string> text;
    if (asText.empty()) {
      std::lock_guard lock(c->mu);
      text = run(*c->format, args);
    } else if (auto prepared = preparePattern(c->source, asText)) {
      if (auto format = makeFormat(prepared->text, c->numberLocale, c->pluralLocale))
        text = run(*format, args);
    }
    // Formatting cannot fail for the argument types offered; should ICU still refuse, the
    // message as written is more use to the reader than nothing.
    return text ? *std::move(text) : toUTF8(c->source);
  }
};

Catalogue::Catalogue(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}
Catalogue::~Catalogue() = default;

Result<std::unique_ptr<Catalogue>> Catalogue::Create(std::vector<CatalogueFile> files,
                                                     std::string_view source) {
  auto impl = std::make_unique<Impl>();
  for (CatalogueFile& f : files) {
    if (!isLanguageTag(f.tag))
      return fail(
          fmt::format("locales: catalogue file \"{}\" is not named after a language tag", f.tag));
    if (impl->file(f.tag) != nullptr)
      return fail(fmt::format("locales: two catalogue files for {}", f.tag));
    impl->files.push_back(std::make_unique<LanguageFile>(std::move(f.tag), std::move(f.content)));
  }
  const LanguageFile* sourceFile = impl->file(source);
  if (sourceFile == nullptr)
    return fail(fmt::format("locales: no catalogue file for the source language {}", source));
  impl->source = sourceFile->tag;

  for (const auto& f : impl->files)
    if (f.get() != sourceFile) impl->languages.push_back(f->tag);
  std::ranges::sort(impl->languages);
  impl->languages.insert(impl->languages.begin(), impl->source);
  return std::unique_ptr<Catalogue>(new Catalogue(std::move(impl)));
}

std::string Catalogue::Format(std::string_view lang, std::string_view key, const Args& args) const {
  return impl->format(lang, key, args);
}

const std::vector<std::string>& Catalogue::Languages() const { return impl->languages; }

}  // namespace velkaro::locales
