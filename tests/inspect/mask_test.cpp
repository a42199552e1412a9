#include "inspect/report/mask.h"

#include <gtest/gtest.h>

namespace velkaro::inspect {
namespace {

TEST(MaskID, EachRule) {
  struct Case {
    std::string id, want;
  } cases[] = {
      {"F2LXK0ABJC6K", "F2L***C6K"},               // a 12-character serial
      {"aa:bb:cc:dd:ee:ff", "aa:bb:cc:**:ee:ff"},  // only the fourth group
      {"ABCDE", "*****"},
      {"ABCDEF", "******"},  // 6 is not longer than 6
      {"ABCDEFG", "ABC***EFG"},
      {"a:b:c:d:e", "a:b***d:e"},  // five parts are no hardware address
      {"", ""},
      {"Müller-Straße", "Mül***aße"},  // characters, not bytes
      {"äöü", "***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(maskID(c.id), c.want);
  }
}

TEST(Masker, ReplacesInOnePassEarlierIdentifierWinning) {
  struct Case {
    const char* name;
    bool hide;
    std::vector<std::string> ids;
    std::string text, want;
  } cases[] = {
      {"off", false, {"F2LXK0ABJC6K"}, "F2LXK0ABJC6K", "F2LXK0ABJC6K"},
      {"whole", true, {"F2LXK0ABJC6K"}, "F2LXK0ABJC6K", "F2L***C6K"},
      {"inside a sentence",
       true,
       {"F2LXK0ABJC6K"},
       "The serial F2LXK0ABJC6K differs from F2LXK0ABJC6K.",
       "The serial F2L***C6K differs from F2L***C6K."},
      {"two identifiers",
       true,
       {"F2LXK0ABJC6K", "aa:bb:cc:dd:ee:ff"},
       "aa:bb:cc:dd:ee:ff / F2LXK0ABJC6K",
       "aa:bb:cc:**:ee:ff / F2L***C6K"},
      {"prefix listed first wins", true, {"ABCDEFG", "ABCDEFGHIJ"}, "ABCDEFGHIJ", "ABC***EFGHIJ"},
      {"longer listed first wins", true, {"ABCDEFGHIJ", "ABCDEFG"}, "ABCDEFGHIJ", "ABC***HIJ"},
      {"overlap: the leftmost match is kept",
       true,
       {"12345678", "5678ABCD"},
       "12345678ABCD",
       "123***678ABCD"},
      {"repeated without overlap", true, {"ABAB"}, "ABABAB", "****AB"},
      {"no identifiers", true, {}, "F2LXK0ABJC6K", "F2LXK0ABJC6K"},
      {"empty identifier ignored", true, {"", "ABC"}, "xABCx", "x***x"},
      {"regular-expression characters are literal",
       true,
       {"a.b*c+(d)|e"},
       "axbbbcd e a.b*c+(d)|e",
       "axbbbcd e a.b***)|e"},
      {"a bracket alone", true, {"[x"}, "a[xb", "a**b"},
      {"empty text", true, {"ABC"}, "", ""},
      {"non-ASCII bytes match as they are",
       true,
       {"Müller-Straße"},
       "bei Müller-Straße 5",
       "bei Mül***aße 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(masker(c.hide, c.ids)(c.text), c.want);
  }
}

TEST(Masker, UsesTheReportsIdentifiers) {
  Report r;
  r.UDID = "00008030-001A2B3C4D5E6F70";
  r.Summary.Serial = "F2LXK0ABJC6K";
  const std::string text = "UDID 00008030-001A2B3C4D5E6F70, serial F2LXK0ABJC6K";
  EXPECT_EQ(masker(true, r)(text), "UDID 000***F70, serial F2L***C6K");
  EXPECT_EQ(masker(false, r)(text), text);
}

TEST(Masker, HidesThePartsSerialsTooWithTheirShortForm) {
  Report r;
  r.Battery = inspect::Battery{};
  r.Battery->Serial = "F8Y0000BATTERY";
  r.Checks = {
      Check{.Title = "Display vs. factory record",
            .Factory = {.Value = "C3F1234ABCD+XYZ"},
            .Read = {.Value = "C3F9999ABCD+XYZ"},
            .Short = "Display"},
      // A check that names no part keeps its readings.
      Check{.Title = "Model", .Read = {.Value = "iPhone12,1"}},
  };
  EXPECT_EQ(hiddenIdentifiers(r),
            (std::vector<std::string>{"F8Y0000BATTERY", "C3F1234ABCD+XYZ", "C3F1234ABCD",
                                      "C3F9999ABCD+XYZ", "C3F9999ABCD"}));
  EXPECT_EQ(masker(true, r)("battery F8Y0000BATTERY, panel C3F1234ABCD (made 2020), iPhone12,1"),
            "battery F8Y***ERY, panel C3F***BCD (made 2020), iPhone12,1");
}

}  // namespace
}  // namespace velkaro::inspect
