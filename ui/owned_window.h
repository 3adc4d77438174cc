#pragma once

#include <Qt>

namespace srcbeam::ui {

// The flags of a modeless window that belongs to the main window. A
// dialog-type window is what window managers treat as owned: transient for
// its owner, sharing its task-bar entry and minimised with it. It keeps the
// buttons of an ordinary window.
inline constexpr Qt::WindowFlags OwnedWindowFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                    Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

}  // namespace srcbeam::ui
