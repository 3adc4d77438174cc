#include "ui/task_bar.h"

namespace srcbeam::ui {

// A platform without X11 keeps an entry per window.
void leaveOffTaskBar(QWidget* /*window*/) {}

}  // namespace srcbeam::ui
