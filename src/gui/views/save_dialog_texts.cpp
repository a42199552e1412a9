#include "gui/views/save_dialog_texts.h"

#include "gui/views/qt_text.h"
#include "locales/messages.h"

namespace velkaro::gui {

void SaveDialogTexts::fill(const std::string& lang, bool opening) {
  const auto m = locales::In(lang);
  exportSaveText = (opening ? q(m.VerifyOpenButton()) : q(m.ExportSave()));
  exportCancelText = q(m.ExportCancel());
  exportUpText = q(m.ExportUp());
  exportNameLabelText = q(m.ExportNameLabel());
  exportTypeLabelText = q(m.ExportTypeLabel());
  exportReplaceText = q(m.ExportReplace());
  emit changed();
}

}  // namespace velkaro::gui
