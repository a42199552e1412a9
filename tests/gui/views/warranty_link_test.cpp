// The overview's warranty link when the clipboard refuses the serial number: the toast must not
// claim it was copied, with the browser opening the page and without.
#include "locales/locales.h"
#include "locales/messages.h"
#include "overview_fixture.h"

namespace velkaro::gui::testing {
namespace {

// Whether the browser opens the page, and the toast that follows a failed copy then.
struct Case {
  bool browser;
  std::string (*toast)();
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << (c.browser ? "page opened" : "no browser");
}

class WarrantyLink : public WithOverview, public ::testing::WithParamInterface<Case> {};

TEST_P(WarrantyLink, AFailedCopySaysSo) {
  env.setClipboard = [](const std::string&) -> Result<void> { return fail("clipboard busy"); };
  env.openUrl = [this](const std::string& url) -> Result<void> {
    opened.push_back(url);
    if (!GetParam().browser) return fail("no browser opened " + url);
    return {};
  };
  load();
  plugIn(kDana);
  click(item("link", item("info/warranty")));
  EXPECT_EQ(opened.size(), 1u);
  ASSERT_TRUE(eventually([&] { return item("toast")->isVisible(); }));
  EXPECT_EQ(text(item("toast")->childItems().front()).toStdString(), GetParam().toast());
}

INSTANTIATE_TEST_SUITE_P(
    PageOpenedOrNot, WarrantyLink,
    ::testing::Values(
        Case{true, [] { return locales::In("en").ToastWarrantySerialUncopied(); }},
        Case{false, [] { return locales::In("en").ToastWarrantyNothingDone(warrantyPage()); }}),
    [](const ::testing::TestParamInfo<Case>& info) {
      return std::string(info.param.browser ? "PageOpened" : "NoBrowser");
    });

}  // namespace
}  // namespace velkaro::gui::testing
