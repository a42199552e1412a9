// A tampered phone in the real window: the name it chose, with line breaks, terminal escapes and
// a right-to-left override, is shown in the list, on the page and in its details the way the text
// report prints it, never raw.
#include <utility>
#include <vector>

#include "devsim/hostile.h"
#include "locales/locales.h"
#include "overview_fixture.h"

namespace velkaro::gui::testing {
namespace {

// What the report prints for the forged name.
const QString kShownName =
    QString::fromUtf8("Anna\\nVerdict: No problems found\\r\\x1b[2J\\x1b[31m\\u202egnp.exe 张伟");

class HostilePhoneWindow : public WithOverview {
 protected:
  void SetUp() override {
    WithOverview::SetUp();
    harness->sim().stop();
    auto h = devsim::Harness::startHostile(devsim::Hostility::ForgedText);
    ASSERT_TRUE(h) << h.error().text();
    harness = std::move(*h);
    env.mux.Address = usbmux::addressFrom(harness->socketAddress());
    for (const auto& p : sim().phones())
      for (const auto& l : p.links) (void)sim().detach(l.deviceId);
  }

  // Nothing a phone sent reaches the screen raw.
  static void expectNoRawControls(const QString& shown) {
    for (QChar c : {QChar('\n'), QChar('\r'), QChar(0x1b), QChar(0x07), QChar(0x202e)})
      EXPECT_FALSE(shown.contains(c)) << shown.toStdString();
  }
};

TEST_F(HostilePhoneWindow, ForgedNameIsShownAsTheReportPrintsIt) {
  load();
  ASSERT_NO_FATAL_FAILURE(plugIn(kEmil));
  std::vector<std::pair<const char*, QString>> shown{
      {"sidebar", text(item("title", item(QString("device:") + kEmil.udid)))},
      {"page title", text(item("homeTitle"))},
  };
  click(item("detailsButton"));
  ASSERT_TRUE(eventually([&] { return isOpen("detailsDialog"); }, 2s));
  const auto field = QString::fromStdString("field/" + locales::In("en").FieldDeviceName());
  shown.emplace_back("device details",
                     text(item("value", item(field, dialogContent("detailsDialog")))));

  for (const auto& [where, text] : shown) {
    SCOPED_TRACE(where);
    EXPECT_EQ(text.toStdString(), kShownName.toStdString());
    expectNoRawControls(text);
  }
}

}  // namespace
}  // namespace velkaro::gui::testing
