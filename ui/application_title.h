#pragma once

#include <QString>

namespace srcbeam::ui {

// The title derived from the executable's path: the file name up to its first
// full stop, every character after the first in lower case, at most 255
// characters ("SECTION.EXE" gives "Section", "a.b.exe" gives "a").
[[nodiscard]] QString applicationTitleFromPath(const QString& path);

// The application title, the caption of every error box.
[[nodiscard]] QString applicationTitle();
void setApplicationTitle(const QString& title);

}  // namespace srcbeam::ui
