// The save dialog's rules for names: what a typed name points at, and how a name follows the
// chosen format.
#pragma once

#include <QString>

namespace velkaro::gui {

// The file a name typed in `folder` means: a bare name or a relative path lies in the folder, an
// absolute path stands for itself; "." and ".." are resolved. Empty for a blank name.
QString resolveSaveName(const QString& folder, const QString& typed);

// The name with its extension `from` (any case) changed to `to`; any other name as it is.
QString switchExtension(const QString& name, const QString& from, const QString& to);

}  // namespace velkaro::gui
