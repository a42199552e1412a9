/*
 * Runs FlagSet over tables of argument lists and checks the outcome, the bound variables, the
 * complaint and the leftover arguments. Each parsing case registers its flags on a fresh FlagSet,
 * by pointer to local variables, before it calls parse, so nothing carries over between cases. The
 * usage text is checked separately, as one exact string.
 */
#include "base/flags.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

// Targets the flags write into. The initial values are also what a row expects when its flag is
// left out.
struct Parsed {
  bool list = false;
  bool json = false;
  std::string udid;
};

TEST(Flags, GoStyleParsing) {
  using O = FlagSet::Outcome;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    O outcome;
    bool list, json;
    std::string udid;
    std::string complaint;
  };
  // One dash or two mean the same. A value follows the equals sign or, for a string flag, may be
  // the next argument. Only the first equals sign splits, so --udid=a=b stores a=b.
  const Case cases[] = {
      {"nothing", {}, O::Parsed, false, false, "", ""},
      {"single dash", {"-list"}, O::Parsed, true, false, "", ""},
      {"double dash", {"--list", "--json"}, O::Parsed, true, true, "", ""},
      {"bool with value", {"-list=true", "-json=0"}, O::Parsed, true, false, "", ""},
      {"string separate", {"-udid", "abc"}, O::Parsed, false, false, "abc", ""},
      {"string with equals", {"--udid=a=b"}, O::Parsed, false, false, "a=b", ""},
      {"empty string value", {"-udid="}, O::Parsed, false, false, "", ""},
      {"stops at first non-flag", {"-list", "report", "-json"}, O::Parsed, true, false, "", ""},
      {"stops at double dash", {"--", "-json"}, O::Parsed, false, false, "", ""},
      {"lone dash is an argument", {"-", "-json"}, O::Parsed, false, false, "", ""},
      {"help", {"-h"}, O::Help, false, false, "", ""},
      {"help long", {"--help"}, O::Help, false, false, "", ""},
      {"unknown",
       {"-verbose"},
       O::Bad,
       false,
       false,
       "",
       "flag provided but not defined: -verbose"},
      {"bad bool",
       {"-list=yes"},
       O::Bad,
       true,
       false,
       "",
       "invalid boolean value \"yes\" for -list: parse error"},
      {"missing value", {"-udid"}, O::Bad, false, false, "", "flag needs an argument: -udid"},
      {"triple dash", {"---list"}, O::Bad, false, false, "", "bad flag syntax: ---list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parsed p;
    FlagSet fs;
    fs.addBool("list", &p.list, "list help");
    fs.addBool("json", &p.json, "json help");
    fs.addString("udid", &p.udid, "udid help");
    EXPECT_EQ(fs.parse(c.args), c.outcome);
    // After Bad only the complaint is compared: the values in those rows say nothing about the
    // variables after a failed parse.
    if (c.outcome == O::Bad) {
      EXPECT_EQ(fs.complaint(), c.complaint);
      continue;
    }
    EXPECT_EQ(p.list, c.list);
    EXPECT_EQ(p.json, c.json);
    EXPECT_EQ(p.udid, c.udid);
  }
}

TEST(Flags, UsageListsFlagsSortedWithHelp) {
  bool b = false;
  std::string s;
  FlagSet fs;
  // Registered before json but expected after it, so the order can only come from sorting.
  fs.addString("udid", &s, "the UDID");
  fs.addBool("json", &b, "as JSON");
  EXPECT_EQ(fs.usage("velkaro"),
            "Usage of velkaro:\n  -json\n    \tas JSON\n  -udid string\n    \tthe UDID\n");
}

// The simulator's per-phone flags repeat, and nothing may follow its flags.
TEST(Flags, RepeatedValuesKeepTheirOrderAndTheRestIsKept) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> values;
    std::vector<std::string> rest;
  };
  // The argument that stops parsing stays in the rest when it is a plain word, but a double dash
  // is dropped. After "extra" the second -pairing is no longer a flag, so B lands in the rest and
  // not in the values.
  const Case cases[] = {
      {"none", {}, {}, {}},
      {"repeated", {"-pairing", "A=locked", "--pairing=B=trusted"}, {"A=locked", "B=trusted"}, {}},
      {"rest after a non-flag",
       {"-pairing", "A=x", "extra", "-pairing", "B"},
       {"A=x"},
       {"extra", "-pairing", "B"}},
      {"rest after double dash", {"--", "-pairing"}, {}, {"-pairing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> values;
    FlagSet fs;
    fs.addStrings("pairing", &values, "");
    ASSERT_EQ(fs.parse(c.args), FlagSet::Outcome::Parsed);
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(fs.rest(), c.rest);
  }
}

}  // namespace
}  // namespace velkaro
