// The compiled-in files agree with each other: same keys in the same order, the same arguments
// used the same way, every text valid MessageFormat in its language, metadata only in English.
#include <gtest/gtest.h>
#include <unicode/messagepattern.h>
#include <unicode/msgfmt.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "locales/embedded.h"

namespace velkaro::locales {
namespace {

using Json = nlohmann::ordered_json;

std::map<std::string, Json> compiledFiles() {
  std::map<std::string, Json> files;
  for (const EmbeddedFile& f : EmbeddedCatalogueFiles()) {
    std::string tag(f.name.substr(0, f.name.size() - std::string_view(".json").size()));
    files[tag] = Json::parse(f.content);
  }
  return files;
}

std::vector<std::string> messageKeys(const Json& file) {
  std::vector<std::string> keys;
  for (auto& [name, value] : file.items())
    if (!name.starts_with("@")) keys.push_back(name);
  return keys;
}

// Each argument's name with how it is used: "" for plain text, else its type (number, plural).
std::map<std::string, std::string> argumentUses(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  icu::MessagePattern mp(icu::UnicodeString::fromUTF8(text), nullptr, status);
  std::map<std::string, std::string> uses;
  if (U_FAILURE(status)) return uses;
  for (int32_t i = 0; i < mp.countParts(); ++i) {
    if (mp.getPartType(i) != UMSGPAT_PART_TYPE_ARG_START) continue;
    std::string name, use;
    mp.getSubstring(mp.getPart(i + 1)).toUTF8String(name);
    switch (mp.getPart(i).getArgType()) {
      case UMSGPAT_ARG_TYPE_NONE:
        use = "";
        break;
      case UMSGPAT_ARG_TYPE_PLURAL:
        use = "plural";
        break;
      default:
        mp.getSubstring(mp.getPart(i + 2)).toUTF8String(use);
    }
    uses[name] = use;
  }
  return uses;
}

TEST(CatalogueFiles, AgreeWithEachOther) {
  auto files = compiledFiles();
  ASSERT_EQ(files.size(), 3u);
  ASSERT_TRUE(files.contains("en") && files.contains("de") && files.contains("zh-Hans"));
  const Json& en = files["en"];
  const std::vector<std::string> keys = messageKeys(en);
  EXPECT_EQ(keys.size(), 695u);

  for (auto& [tag, file] : files) {
    SCOPED_TRACE(tag);
    ASSERT_TRUE(file.is_object());
    EXPECT_EQ(file.begin().key(), "@@locale");
    EXPECT_EQ(file.begin().value(), tag);
    EXPECT_EQ(messageKeys(file), keys);

    int metadata = 0;
    for (auto& [name, value] : file.items()) {
      if (name.starts_with("@") && name != "@@locale") ++metadata;
      if (name.starts_with("@")) continue;
      SCOPED_TRACE(name);
      ASSERT_TRUE(value.is_string());
      const std::string text = value.get<std::string>();

      UErrorCode status = U_ZERO_ERROR;
      UParseError parseError;
      icu::MessageFormat format(icu::UnicodeString::fromUTF8(text),
                                icu::Locale::forLanguageTag(tag, status), parseError, status);
      EXPECT_FALSE(U_FAILURE(status)) << u_errorName(status) << ": " << text;

      // Chinese has no plural; it writes the count as a bare number instead.
      auto expected = argumentUses(en[name].get<std::string>());
      if (tag == "zh-Hans")
        for (auto& [arg, use] : expected)
          if (use == "plural") use = "number";
      EXPECT_EQ(argumentUses(text), expected) << text;
    }
    EXPECT_EQ(metadata, tag == "en" ? 145 : 0);
  }
}

// Every message that takes arguments declares them, in en.json, right after itself and with a
// type that fits how the text uses them; the accessor's signatures are made from these.
TEST(CatalogueFiles, EnglishMetadataDescribesEveryArgument) {
  const Json en = compiledFiles()["en"];
  std::string previous;
  for (auto& [name, value] : en.items()) {
    if (!name.starts_with("@") || name == "@@locale") {
      if (!name.starts_with("@")) {
        auto uses = argumentUses(value.get<std::string>());
        EXPECT_EQ(uses.empty(), !en.contains("@" + name)) << name;
      }
      previous = name;
      continue;
    }
    const std::string key = name.substr(1);
    SCOPED_TRACE(key);
    EXPECT_EQ(previous, key) << "metadata must follow its message";
    ASSERT_EQ(value.size(), 1u);
    const Json& placeholders = value.at("placeholders");
    auto uses = argumentUses(en[key].get<std::string>());
    EXPECT_EQ(placeholders.size(), uses.size());
    for (auto& [placeholder, meta] : placeholders.items()) {
      SCOPED_TRACE(placeholder);
      ASSERT_TRUE(uses.contains(placeholder));
      ASSERT_EQ(meta.size(), 1u);
      const std::string type = meta.at("type").get<std::string>();
      EXPECT_EQ(type == "String", uses[placeholder].empty()) << type;
      EXPECT_TRUE(type == "String" || type == "int" || type == "double") << type;
    }
    previous = name;
  }
}

}  // namespace
}  // namespace velkaro::locales
