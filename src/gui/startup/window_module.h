// The window's QML module "Velkaro", compiled into this program: its types, declared in the view
// models' and drawn items' headers, and its files under qrc:/Velkaro/.
#pragma once

#include <QQmlEngine>
#include <QUrl>

namespace velkaro::gui {

// Makes the module's types and files known to `engine`; call before it loads a file of the module.
void useWindowModule(QQmlEngine& engine);

// The window's top file.
QUrl mainWindowFile();

}  // namespace velkaro::gui
