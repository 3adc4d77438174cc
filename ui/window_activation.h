#pragma once

class QWidget;

namespace srcbeam::ui {

// Makes a window the active one because the user asked for it: its button,
// its menu entry, the restore of the main window, or the dialog closed in
// front of it. Qt asks the window manager as an application, which a
// window manager may refuse or answer with a call for attention when the
// user has just clicked elsewhere (openbox and icewm both do, depending on
// timing); on X11 the request is sent as the user's, the way a task bar
// sends it, once the window is mapped. Elsewhere Qt's own request is all.
void activateForUser(QWidget* window);

}  // namespace srcbeam::ui
