#pragma once
// Problems with a beam's inputs in the windows' words: Chinese, naming each
// field by its caption in the windows and dialogs. The only place the
// windows word them.

#include <QString>

#include "calc/problem.h"

namespace srcbeam::ui {

[[nodiscard]] QString problemText(const Problem& problem);

}  // namespace srcbeam::ui
