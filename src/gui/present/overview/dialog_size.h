// Sizes of the detail dialogs that follow the window.
#pragma once

namespace velkaro::gui::present {

// The device details dialog: the window's width less 80, at most 1280.
int detailsDialogWidth(int windowWidth);

// The window's height less 80.
int detailsDialogMaxHeight(int windowHeight);

// Sections side by side: two in a dialog narrower than 1000, three from 1000.
int detailsColumns(int dialogWidth);

}  // namespace velkaro::gui::present
