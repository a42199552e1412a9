// The error page says what went wrong with which phone, in the user's language: a refused trust
// and a pulled cable read differently, and a device's own words only follow the sentence.
#include <QQuickItem>

#include "devsim/control.h"
#include "devsim/fault.h"
#include "overview_fixture.h"

namespace velkaro::gui::testing {
namespace {

using devsim::kBen;

class WindowErrorPage : public WithOverview {};

TEST_F(WindowErrorPage, TitledByItsCauseAndNamingThePhone) {
  ASSERT_NO_FATAL_FAILURE(load());
  app->setLocale("de");

  // Ben's owner refuses to trust this computer.
  ASSERT_TRUE(devsim::runControl(sim(), std::string("deny ") + kBen.udid));
  ASSERT_TRUE(sim().attach(kBen.deviceID));
  ASSERT_TRUE(eventually([&] { return inPhase(kBen, phaseFailed); }));
  app->select(kBen.udid);
  spin(50ms);
  const std::string ben = find(kBen.udid)->title("de");
  EXPECT_EQ(text(item("errorTitle")).toStdString(), ben + " vertraut diesem Computer nicht");

  // Dana's cable is pulled while she is being inspected: the phone closes the connection.
  ASSERT_NO_FATAL_FAILURE(plugIn(kDana));
  sim().resetExchanges();
  sim().planExchangeFault(1, devsim::Fault::Drop);
  app->inspectDevice(find(kDana.udid));
  ASSERT_TRUE(eventually([&] { return inPhase(kDana, phaseFailed); }));
  spin(50ms);
  const std::string dana = find(kDana.udid)->title("de");
  EXPECT_EQ(text(item("errorTitle")).toStdString(), "Verbindung zu " + dana + " verloren");
  const std::string sentence = text(item("errorText")).toStdString();
  EXPECT_NE(sentence.find("Die Verbindung zum iPhone brach unerwartet ab"), std::string::npos)
      << sentence;
  EXPECT_FALSE(sentence.starts_with("unexpected EOF")) << sentence;
}

}  // namespace
}  // namespace velkaro::gui::testing
