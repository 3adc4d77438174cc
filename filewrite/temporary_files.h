#pragma once
// The temporary files being written, removed when SIGINT, SIGTERM or SIGHUP
// ends the process, so that an interrupted save leaves no .NAME.PID.N.tmp.

#include <string>

namespace srcbeam::filewrite {

// Creates the file exclusively (O_CREAT | O_EXCL) with the mode, and remembers
// it in the same step: the three signals are held back in between, so the
// file never exists unremembered. Returns the descriptor, or -1 with errno set.
// The handlers are installed on first use, for each signal that still has its
// default action (an ignored signal stays ignored).
int CreateRemembered(const std::string& path, unsigned mode);

// The file is gone or renamed into place; an interrupt leaves it alone.
void Forget(const std::string& path);

}  // namespace srcbeam::filewrite
