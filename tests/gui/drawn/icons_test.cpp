#include "gui/drawn/icons.h"

#include <gtest/gtest.h>

#include <QSvgRenderer>

namespace velkaro::gui {
namespace {

TEST(Icons, EveryIconIsValidSvgInTheGivenColour) {
  const char* names[] = {"device", "refresh", "copy",     "download", "check",   "warning",
                         "cross",  "info",    "question", "bolt",     "inspect", "hand",
                         "globe",  "heart",   "cycle",    "external", "plug"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    auto svg = iconSvg(name, QColor("#123456"));
    ASSERT_TRUE(svg);
    EXPECT_TRUE(QSvgRenderer(QByteArray::fromStdString(*svg)).isValid());
    EXPECT_NE(svg->find("#123456"), std::string::npos);
    EXPECT_NE(svg->find(R"(viewBox="0 0 24 24")"), std::string::npos);
  }
  auto bolt = *iconSvg("bolt", QColor("#123456"));
  EXPECT_NE(bolt.find(R"(fill="#123456")"), std::string::npos);
  EXPECT_NE(bolt.find(R"(stroke="none")"), std::string::npos);
  auto plug = *iconSvg("plug", QColor("#123456"));
  EXPECT_NE(plug.find(R"(stroke-width="2")"), std::string::npos);
  EXPECT_NE(plug.find(R"(fill="none")"), std::string::npos);
  EXPECT_FALSE(iconSvg("nothing", QColor("#123456")));
}

}  // namespace
}  // namespace velkaro::gui
