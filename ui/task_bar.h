#pragma once

class QWidget;

namespace srcbeam::ui {

// Leaves a window off the task bar, so that the program keeps the one entry
// of its main window. Called just before the window is mapped: window
// managers drop the state of a window that is withdrawn, so it is written
// again at every show. On X11 this is the window's
// _NET_WM_STATE_SKIP_TASKBAR; on other platforms nothing happens.
void leaveOffTaskBar(QWidget* window);

}  // namespace srcbeam::ui
