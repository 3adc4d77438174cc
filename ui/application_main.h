#pragma once

#include <functional>

class QWidget;

namespace srcbeam::ui {

// Starts the program: the application object, the session and its windows
// (ui/program_windows.h), then the event loop until the main window is
// closed. afterCreate, when given, sees the main window before it is shown
// (the start-up benchmark uses it).
int runSrcbeam(int argc, char* argv[], const std::function<void(QWidget&)>& afterCreate = {});

}  // namespace srcbeam::ui
