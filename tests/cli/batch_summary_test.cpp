// The summary a shop acts on after a batch: one aligned row per inspected phone, the count, and
// the phones that failed with their sentences.
#include "cli/batch_summary.h"

#include <gtest/gtest.h>

#include "locales/locales.h"

namespace velkaro::cli {
namespace {

// Feeds hand-made phone outcomes to batchSummary and compares the text, whole or in part, in
// English, simplified Chinese and German. The outcomes hold finished strings, so no phone or
// simulator takes part. Each test loads the locale catalogue first and stops there if that fails.
const PhoneOutcome kAnna{
    "Anna's iPhone",
    "iPhone 13",
    "128 GB",
    "F2LXK0AAHG7F",
    "Some items need attention",
    "Find My On",
    {"out/F2LXK0AAHG7F-20260310-0915.txt", "out/F2LXK0AAHG7F-20260310-0915.json"}};
const PhoneOutcome kDana{"Dana",
                         "iPhone 15 Pro",
                         "256 GB",
                         "K9X2",
                         "No problems found",
                         "",
                         {"out/K9X2-20260310-0916.txt"}};
PhoneOutcome failedGus() {
  // Only name, model and error are filled, as for a phone whose session never started. Such an
  // outcome is expected below the table, not as a row in it.
  PhoneOutcome gus{.name = "Gus", .model = "iPhone SE (2nd generation)"};
  gus.error = "start session: the device's certificate was not issued by the pair record";
  return gus;
}

TEST(BatchSummaryTest, TableCountAndFailures) {
  ASSERT_TRUE(locales::Load());
  // Gus stands between two inspected phones, so the table must close up over him while the total
  // still counts him: 2 of 3. A column is its widest cell plus two spaces: "Anna's iPhone" takes
  // 13, so "Phone" is padded to 15.
  EXPECT_EQ(batchSummary("en", {kAnna, failedGus(), kDana}),
            "Phone          Model          Capacity  Serial number  Verdict                    "
            "First issue  Report files\n"
            "Anna's iPhone  iPhone 13      128 GB    F2LXK0AAHG7F   Some items need attention  "
            "Find My On   out/F2LXK0AAHG7F-20260310-0915.txt, out/F2LXK0AAHG7F-20260310-0915.json\n"
            "Dana           iPhone 15 Pro  256 GB    K9X2           No problems found          "
            "             out/K9X2-20260310-0916.txt\n"
            "\n"
            "2 of 3 phones inspected\n"
            "\n"
            "[Phones not inspected]\n"
            "Gus: start session: the device's certificate was not issued by the pair record\n");
}

TEST(BatchSummaryTest, AllInspectedInChineseNoFailureSection) {
  ASSERT_TRUE(locales::Load());
  const std::string s = batchSummary("zh-Hans", {kDana});
  // Headings follow the language, but the outcome's own texts stay as given. The empty first issue
  // still fills its column: 2 spaces end the verdict, then 8 columns for the heading and 2 more
  // make 12.
  EXPECT_EQ(s,
            "手机  型号           容量    序列号  结论               首要问题  报告文件\n"
            "Dana  iPhone 15 Pro  256 GB  K9X2    No problems found            "
            "out/K9X2-20260310-0916.txt\n"
            "\n"
            "已检测 1 / 1 台手机\n");
}

TEST(BatchSummaryTest, PhoneTextsArePlain) {
  ASSERT_TRUE(locales::Load());
  PhoneOutcome evil = kDana;
  evil.name = "Dana\x1b]0;owned\x07";
  PhoneOutcome failed = failedGus();
  failed.name = "Gus\r\nFAKE";
  // One altered name goes through the table and the other through the failure section, since both
  // print phone text.
  const std::string s = batchSummary("en", {evil, failed});
  EXPECT_EQ(s.find('\x1b'), std::string::npos);
  EXPECT_EQ(s.find('\r'), std::string::npos);
  EXPECT_NE(s.find("Gus\\r\\nFAKE: start session"), std::string::npos) << s;
}

TEST(BatchSummaryTest, OnePhoneOrManyInGerman) {
  ASSERT_TRUE(locales::Load());
  EXPECT_NE(batchSummary("de", {kDana}).find("\n1 von 1 Telefon geprüft\n"), std::string::npos);
  EXPECT_NE(batchSummary("de", {kDana, kAnna}).find("\n2 von 2 Telefonen geprüft\n"),
            std::string::npos);
}

}  // namespace
}  // namespace velkaro::cli
