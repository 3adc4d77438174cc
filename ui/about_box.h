#pragma once
// "关于…" in the context menu of both windows: the program, its version and
// what its method is, in the words the calculation sheet uses.

class QWidget;

namespace srcbeam::ui {

class WindowShell;

void installAboutBox(WindowShell& shell, QWidget* mainWindow);

}  // namespace srcbeam::ui
