// -verify and -verify-code through the entry point, with reports a station made from a sample
// phone: the exit statuses of an authentic report from this station, from another one before and
// after -trust-key, of a changed one and of a command line that makes no sense, and the station
// key modes, whose output never holds the private key.
#include "cli/verify_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "cli/run.h"
#include "cli/verify_history.h"
#include "locales/messages.h"
#include "slurp.h"
#include "support/simulator_test.h"

namespace velkaro::cli {
namespace {

constexpr const char* kEmil = "00008030-001C2D3E4F506A1B";
constexpr const char* kEmilSerial = "F2LZJ0B3N72J";

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class VerifyModeTest : public test_support::SimulatorTest {
 protected:
  void SetUp() override {
    SimulatorTest::SetUp();
    root = std::filesystem::temp_directory_path() /
           ("velkaro-verify-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    SimulatorTest::TearDown();
  }

  // The program run as station `station` (its own data folder).
  Outcome as(const std::string& station, std::vector<std::string> args) {
    const std::string folder = (root / station).string();
    Io io{std::tmpfile(), std::tmpfile(),
          [folder, history = history](std::string_view k) -> std::optional<std::string> {
            if (k == "VELKARO_HISTORY") return history;
            if (k == "VELKARO_STATION") return folder;
            return std::nullopt;
          },
          mux};
    const int status = run(args, io);
    return {status, slurp(io.out), slurp(io.err)};
  }

  // What station `station` prints for the sample phone with `args`, kept in a file.
  std::string made(const std::string& station, const std::string& name,
                   std::vector<std::string> args) {
    args.insert(args.end(), {"-udid", kEmil, "-lang", "en"});
    const Outcome o = as(station, args);
    EXPECT_EQ(o.status, 0) << o.err;
    return keep(name, o.out);
  }

  std::string keep(const std::string& name, const std::string& content) {
    const auto path = root / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  static std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path root;
  std::string history = "off";
};

TEST_F(VerifyModeTest, AnotherStationsReportIsUnknownUntilItsKeyIsTrusted) {
  const locales::Messages m("en");
  const std::string json = made("shop", "r.json", {"-json"});
  const std::string text = made("shop", "r.txt", {"-report"});
  const std::string html = made("shop", "r.html", {"-html"});
  for (const std::string& file : {json, text, html}) {
    SCOPED_TRACE(file);
    const Outcome own = as("shop", {"-verify", file, "-lang", "en"});
    EXPECT_EQ(own.status, 0) << own.out << own.err;
    EXPECT_NE(own.out.find(m.VerifyAuthentic()), std::string::npos);
    EXPECT_NE(own.out.find(m.VerifyTrusted()), std::string::npos);
    EXPECT_NE(own.out.find("Model: iPhone 11"), std::string::npos) << own.out;

    const Outcome buyer = as("buyer", {"-verify", file, "-lang", "en"});
    EXPECT_EQ(buyer.status, 3) << buyer.out;
    EXPECT_NE(buyer.out.find(m.VerifyAuthentic()), std::string::npos);
    EXPECT_NE(buyer.out.find(m.VerifyUnknownKey()), std::string::npos);
  }

  // The shop publishes what -station-key prints; the buyer trusts that.
  const Outcome published = as("shop", {"-station-key"});
  ASSERT_EQ(published.status, 0);
  const Outcome trust = as("buyer", {"-trust-key", keep("shop.pem", published.out)});
  EXPECT_EQ(trust.status, 0) << trust.err;
  for (const std::string& file : {json, text, html})
    EXPECT_EQ(as("buyer", {"-verify", file}).status, 0) << file;
  // Trust is the buyer's: a third computer still does not know the key.
  EXPECT_EQ(as("third", {"-verify", json}).status, 3);
}

TEST_F(VerifyModeTest, AChangedReportIsNotAuthenticAndNothingOfItIsShown) {
  const locales::Messages m("en");
  for (const auto& [name, args, needle] :
       std::vector<std::tuple<std::string, std::vector<std::string>, std::string>>{
           {"r.json", {"-json"}, "\"Verdict\": \"" + m.VerdictWarn()},
           {"r.txt", {"-report"}, m.VerdictWarn()},
           {"r.html", {"-html", "-mask"}, m.VerdictWarn()}}) {
    SCOPED_TRACE(name);
    std::string doc = contentOf(made("shop", name, args));
    const std::size_t at = doc.find(needle);
    ASSERT_NE(at, std::string::npos);
    doc[at + needle.size() - 1] ^= 0x02;
    const Outcome o = as("shop", {"-verify", keep("changed-" + name, doc), "-lang", "en"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, m.VerifyChanged() + "\n");
  }
  const Outcome unsigned_ = as("shop", {"-verify", keep("plain.txt", "iPhone 11, like new\n")});
  EXPECT_EQ(unsigned_.status, 1);
  EXPECT_EQ(unsigned_.out, m.VerifyUnsigned() + "\n");
}

TEST_F(VerifyModeTest, TheSerialFromThePhoneConfirmsAMaskedReportOrSaysItIsAnother) {
  const locales::Messages m("en");
  const std::string masked = made("shop", "m.txt", {"-report", "-mask"});
  EXPECT_EQ(contentOf(masked).find(kEmilSerial), std::string::npos);
  const Outcome right = as("shop", {"-verify", masked, "-serial", "f2lz j0b3 n72j", "-lang", "en"});
  EXPECT_EQ(right.status, 0) << right.out;
  EXPECT_NE(right.out.find(m.VerifySerialMatches()), std::string::npos);
  const Outcome wrong = as("shop", {"-verify", masked, "-serial", "F2LZJ0B3N72K", "-lang", "en"});
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.out.find(m.VerifySerialDiffers()), std::string::npos);
}

TEST_F(VerifyModeTest, TheShopFindsItsOwnRecordOfAReport) {
  history = (root / "history.sqlite3").string();
  made("shop", "first.json", {"-json"});
  const std::string second = made("shop", "second.html", {"-html", "-mask"});
  const Outcome o = as("shop", {"-verify", second, "-lang", "en"});
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("inspection 2 of this station, "), std::string::npos) << o.out;

  // A report the history does not hold is not said to be there, and no history is made for it.
  history = (root / "elsewhere.sqlite3").string();
  EXPECT_EQ(as("shop", {"-verify", second}).out.find("of this station"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(history));
}

TEST(AttestedTimeTest, ReadsTheReportsTimesAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> ms;
  };
  const Case cases[] = {
      {"1970-01-01T00:00:00Z", 0},
      {"2027-01-03T10:26:09.123456789Z", 1798971969123},
      {"2027-01-03T11:26:09.1234+01:00", 1798971969123},
      {"2027-01-03T05:26:09-05:00", 1798971969000},
      {"2027-02-30T10:26:09Z", std::nullopt},
      {"2027-01-03 10:26:09Z", std::nullopt},
      {"2027-01-03T10:26:09.Z", std::nullopt},
      {"2027-01-03T10:26:09+0100", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(attestedMillis(c.text), c.ms);
  }
}

TEST_F(VerifyModeTest, CommandLinesThatMakeNoSenseAndUnreadableFiles) {
  const std::string json = made("shop", "r.json", {"-json"});
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
  };
  const std::vector<Case> cases = {
      {"both forms", {"-verify", json, "-verify-code", "x"}, 2},
      {"imei alone", {"-imei", "353947102854135"}, 2},
      {"no such file", {"-verify", (root / "missing.json").string()}, 2},
      {"a folder", {"-verify", root.string()}, 2},
      {"empty code", {"-verify-code", ""}, 1},
      {"code of nonsense", {"-verify-code", "hello"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(as("shop", c.args).status, c.status);
  }
}

TEST_F(VerifyModeTest, NoOutputHoldsThePrivateKey) {
  const Outcome shown = as("shop", {"-station-key", "-lang", "en"});
  ASSERT_EQ(shown.status, 0);
  EXPECT_NE(shown.out.find("-----BEGIN PUBLIC KEY-----"), std::string::npos);
  EXPECT_NE(shown.out.find("Fingerprint: "), std::string::npos);
  const std::string pem = contentOf((root / "shop" / "station-key.pem").string());
  const std::size_t begin = pem.find('\n') + 1;
  const std::string secret = pem.substr(begin, pem.find('\n', begin) - begin);
  ASSERT_GT(secret.size(), 40u);

  std::vector<Outcome> outputs = {shown, as("shop", {"-station-name", "Phone Shop"})};
  for (const char* form : {"-json", "-report", "-html"})
    outputs.push_back(as("shop", {form, "-udid", kEmil}));
  outputs.push_back(as("shop", {"-verify", made("shop", "r.json", {"-json"})}));
  outputs.push_back(
      as("shop", {"-station-key-import", (root / "shop" / "station-key.pem").string()}));
  for (const Outcome& o : outputs) {
    EXPECT_EQ(o.out.find(secret), std::string::npos);
    EXPECT_EQ(o.err.find(secret), std::string::npos);
    EXPECT_EQ(o.out.find("PRIVATE"), std::string::npos);
  }
}

}  // namespace
}  // namespace velkaro::cli
