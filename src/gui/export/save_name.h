// The save dialog's rules for names: what a typed name points at, and how a name follows the
// chosen format.
#pragma once

#include <QString>

namespace velkaro::gui {

// The file a name typed in `folder` means: a bare name or a relative path lies in the folder, an
// absolute path stands for itself; "." and ".." are resolved. Empty for a blank name.
QString resolveSaveName(const QString& folder, const QString& typed);

// Whether a typed name would leave the folder the dialog shows: it holds a separator ("/" or
// "\\") or is "." or "..". Such a name is refused: a name proposed from a phone's text, or one
// typed over it, cannot put the file anywhere but the folder the user sees.
bool leavesFolder(const QString& typed);

// The name with its extension `from` (any case) changed to `to`; any other name as it is.
QString switchExtension(const QString& name, const QString& from, const QString& to);

}  // namespace velkaro::gui
