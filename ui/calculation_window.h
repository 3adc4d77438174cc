#pragma once

#include <QWidget>

#include "calc/beam_state.h"
#include "calc/calculation_io.h"

namespace srcbeam::ui {

// A window whose "计算" runs a calculation on the program's beam state: the
// calculation reads the window's input fields and writes its result fields,
// both found through the calculation tables.
class CalculationWindow : public QWidget, protected InputSource, protected ResultSink {
    Q_OBJECT

protected:
    CalculationWindow(TBeamState& beamState, QWidget* parent, Qt::WindowFlags flags);

    [[nodiscard]] std::string Text(Input input) const override;
    void Publish(Result result, std::string_view text, std::optional<double> number) override;

    TBeamState& beamState_;
};

}  // namespace srcbeam::ui
