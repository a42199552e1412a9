// The computed outlines of the drawn items, handed to Qt's painter.
#pragma once

#include <QPainterPath>

#include "gui/present/path.h"

namespace velkaro::gui {

QPainterPath painterPath(const present::Path& path);

}  // namespace velkaro::gui
