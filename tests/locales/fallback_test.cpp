// Lookups along the fallback chain, with small catalogues written in the test: a missing or
// broken translation falls back per key, numbers follow the requested language and plurals the
// language of the text found.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "locales/catalogue.h"

namespace velkaro::locales {
namespace {

std::unique_ptr<Catalogue> make(std::vector<CatalogueFile> files) {
  auto made = Catalogue::Create(std::move(files));
  EXPECT_TRUE(made.has_value()) << (made ? "" : made.error().text());
  return made ? std::move(*made) : nullptr;
}

const char* const kEnglish = R"({
  "@@locale": "en",
  "greeting": "Hello",
  "farewell": "Goodbye",
  "count": "{n, plural, one {# item} other {# items}}",
  "@count": {"placeholders": {"n": {"type": "int"}}},
  "level": "{v, number, ::.0} V",
  "onlyEnglish": "English only"
})";

std::unique_ptr<Catalogue> sample() {
  return make({
      {"en", kEnglish},
      // The broken German greeting must not take the rest of the file with it.
      {"de", R"({"@@locale": "de", "greeting": "Hallo {", "farewell": "Tschüss",
                 "level": "{v, number, ::.0} V"})"},
      {"zh-Hans", R"({"@@locale": "zh-Hans", "greeting": "你好", "farewell": "再见"})"},
      {"fr", "this is not JSON"},
  });
}

TEST(Fallback, ChoosesTheFirstUsableMessageAlongTheChain) {
  auto c = sample();
  ASSERT_NE(c, nullptr);
  struct Case {
    std::string lang, key, want;
  };
  const std::vector<Case> cases = {
      {"de", "farewell", "Tschüss"},
      {"de", "greeting", "Hello"},  // does not parse in German
      {"de", "onlyEnglish", "English only"},
      {"de", "missing", "missing"},      // nowhere: the key itself
      {"de-CH", "farewell", "Tschüss"},  // parent
      {"de-CH-u-co-phonebk", "farewell", "Tschüss"},
      {"DE", "farewell", "Tschüss"},
      {"zh-CN", "farewell", "再见"},  // closest catalogue language
      {"zh-TW", "farewell", "Goodbye"},
      {"fr", "farewell", "Goodbye"},  // a file that is not JSON contributes nothing
      {"", "farewell", "Goodbye"},
      {"!!", "farewell", "Goodbye"},
  };
  for (const Case& c2 : cases) {
    SCOPED_TRACE(c2.lang + " " + c2.key);
    EXPECT_EQ(c->Format(c2.lang, c2.key), c2.want);
  }
}

TEST(Fallback, NumbersFollowTheRequestAndPluralsTheTextFound) {
  auto c = sample();
  ASSERT_NE(c, nullptr);
  // German symbols on the English text, English plural rules.
  EXPECT_EQ(c->Format("de", "count", {{"n", std::int64_t{1234}}}), "1.234 items");
  EXPECT_EQ(c->Format("de", "count", {{"n", std::int64_t{1}}}), "1 item");
  // Chinese plural rules know only "other"; the English text keeps its "one".
  EXPECT_EQ(c->Format("zh-Hans", "count", {{"n", std::int64_t{1}}}), "1 item");
  EXPECT_EQ(c->Format("de", "level", {{"v", 3.85}}), "3,9 V");
  EXPECT_EQ(c->Format("", "level", {{"v", 3.85}}), "3.9 V");
}

TEST(Fallback, TextWhereANumberBelongsPrintsAsText) {
  auto c = sample();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Format("en", "count", {{"n", std::string("many")}}), "many items");
  EXPECT_EQ(c->Format("en", "level", {{"v", std::string("n/a")}}), "n/a V");
  // A missing argument stands in for the whole plural, as for any other argument.
  EXPECT_EQ(c->Format("en", "count"), "{n}");
  // Integers go where a fraction is asked for, fractions where an integer is.
  EXPECT_EQ(c->Format("en", "level", {{"v", std::int64_t{4}}}), "4.0 V");
  EXPECT_EQ(c->Format("en", "count", {{"n", 2.5}}), "2.5 items");
}

TEST(Fallback, LanguagesPutTheSourceFirst) {
  auto c = make({{"zh-Hans", "{}"}, {"en", "{}"}, {"de", "{}"}});
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Languages(), (std::vector<std::string>{"en", "de", "zh-Hans"}));
}

TEST(Fallback, CreateRefusesABrokenSetOfFiles) {
  struct Case {
    std::string name;
    std::vector<CatalogueFile> files;
  };
  const std::vector<Case> cases = {
      {"no source language", {{"de", "{}"}}},
      {"file name is no tag", {{"en", "{}"}, {"de CH", "{}"}}},
      {"empty file name", {{"en", "{}"}, {"", "{}"}}},
      {"one language twice", {{"en", "{}"}, {"de", "{}"}, {"DE", "{}"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Catalogue::Create(c.files).has_value());
  }
}

}  // namespace
}  // namespace velkaro::locales
