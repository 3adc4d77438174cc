/*
 * Fills the list and picks the start entry through the same EnvironmentName texts, so the class
 * parsed from a typed text is found by its exact entry.
 */
#include "ui/environment_box.h"

#include <QComboBox>

#include "calc/design_checks.h"
#include "ui/window_fields.h"

namespace srcbeam::ui {

QComboBox* newEnvironmentBox(const QString& text, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (const Environment environment :
         {Environment::One, Environment::TwoA, Environment::TwoB, Environment::ThreeA, Environment::ThreeB}) {
        box->addItem(toQString(EnvironmentName(environment)));
    }
    // A text that names no class parses to an empty value, which becomes class One.
    const auto chosen = ParseEnvironment(text.toStdString());
    box->setCurrentText(toQString(EnvironmentName(chosen.value_or(Environment::One))));
    return box;
}

}  // namespace srcbeam::ui
