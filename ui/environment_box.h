#pragma once

#include <QString>

class QComboBox;
class QWidget;

namespace srcbeam::ui {

// The environment classes as a list to pick from, the same wherever the
// checks are typed: 一, 二a, 二b, 三a, 三b. Starts on the class the text
// names, on 一 when it names none.
[[nodiscard]] QComboBox* newEnvironmentBox(const QString& text, QWidget* parent);

}  // namespace srcbeam::ui
