#pragma once

#include <QWidget>

#include "calc/beam_state.h"
#include "calc/calculation_io.h"
#include "calc/recorded_run.h"

namespace srcbeam::ui {

// A window whose "计算" runs a calculation on the program's beam state: the
// calculation reads the window's input fields and writes its result fields,
// both found through the calculation tables.
class CalculationWindow : public QWidget, protected InputSource, protected ResultSink {
    Q_OBJECT

public:
    // Each run of "计算" is recorded there from now on, for the calculation sheet.
    void recordRunsIn(BeamRuns* runs) { runs_ = runs; }

protected:
    CalculationWindow(TBeamState& beamState, QWidget* parent, Qt::WindowFlags flags);

    [[nodiscard]] std::string Text(Input input) const override;
    void Publish(Result result, std::string_view text, std::optional<double> number) override;

    TBeamState& beamState_;
    BeamRuns* runs_ = nullptr;
};

}  // namespace srcbeam::ui
