#pragma once
// The windows' input and result fields, found by the object names the
// calculation tables give them.

#include <QString>
#include <string_view>

#include "calc/inputs.h"
#include "calc/results.h"

class QWidget;

namespace srcbeam::ui {

// The text of an edit box or of a combo box's edit field.
[[nodiscard]] QString fieldText(const QWidget* window, Input input);

// Puts a text into an input field as if the user had typed it. A combo box
// selects the entry it names exactly and otherwise selects none.
void setFieldText(QWidget* window, Input input, const QString& text);

[[nodiscard]] QString resultText(const QWidget* window, Result result);
void setResultText(QWidget* window, Result result, const QString& text);

// A UTF-8 text of the calculation as a QString.
[[nodiscard]] QString toQString(std::string_view text);

}  // namespace srcbeam::ui
