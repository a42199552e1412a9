#include "gui/present/overview/dialog_size.h"

#include <algorithm>

namespace velkaro::gui::present {

int detailsDialogWidth(int windowWidth) { return std::min(windowWidth - 80, 1280); }

int detailsDialogMaxHeight(int windowHeight) { return windowHeight - 80; }

int detailsColumns(int dialogWidth) { return dialogWidth < 1000 ? 2 : 3; }

}  // namespace velkaro::gui::present
