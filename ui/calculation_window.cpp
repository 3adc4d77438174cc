/*
 * Ties a calculation to the widgets of its window: inputs are read as field text, and results are
 * written back as ready text, with the number passed alongside left unused.
 */
#include "ui/calculation_window.h"

#include "ui/window_fields.h"

namespace srcbeam::ui {

CalculationWindow::CalculationWindow(TBeamState& beamState, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), beamState_(beamState)
{
}

std::string CalculationWindow::Text(Input input) const
{
    return fieldText(this, input).toStdString();
}

void CalculationWindow::Publish(Result result, std::string_view text, std::optional<double> /*number*/)
{
    setResultText(this, result, toQString(text));
}

}  // namespace srcbeam::ui
