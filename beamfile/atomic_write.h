#pragma once

#include <string>
#include <string_view>

namespace srcbeam::beamfile {

// Replaces a regular file, or creates it, so that it holds either its old
// contents or the whole new contents, also after a crash or a full disk: the
// contents go to a new file in the same folder, which is flushed to the disk
// and then renamed over the old one. A symbolic link is followed and its
// target replaced. A target that exists and is not a regular file (a device,
// a pipe) is written in place, since renaming over it would replace the
// device itself. Raises std::system_error naming the failing step.
void WriteFileAtomically(const std::string& path, std::string_view contents);

}  // namespace srcbeam::beamfile
