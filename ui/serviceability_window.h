#pragma once

#include <QWidget>

#include "calc/beam_state.h"
#include "calc/calculation_io.h"
#include "calc/recorded_run.h"

class QPushButton;

namespace srcbeam::ui {

class LabeledEdit;

// The crack and deflection window "裂缝、挠度": the two load moments and the
// span in, crack width, long-term stiffness and deflection out, on the
// section the main window last calculated. It belongs to the main window
// (one task-bar entry, minimised with it); closing it only hides it.
class TForm2 : public QWidget, private InputSource, private ResultSink {
    Q_OBJECT

public:
    explicit TForm2(TBeamState& beamState, QWidget* owner = nullptr);

    // Each run of "计算" is recorded there from now on, for the calculation sheet.
    void recordRunsIn(BeamRuns* runs) { runs_ = runs; }

    void Button1Click();

private:
    [[nodiscard]] std::string Text(Input input) const override;
    [[nodiscard]] std::int32_t ConcreteGradePosition() const override;
    void Publish(Result result, std::string_view text, std::optional<double> number) override;

    TBeamState& beamState_;
    BeamRuns* runs_ = nullptr;

    QPushButton* calculateButton_ = nullptr;
    LabeledEdit* shortTermMomentEdit_ = nullptr;
    LabeledEdit* longTermMomentEdit_ = nullptr;
    LabeledEdit* spanEdit_ = nullptr;
    LabeledEdit* stiffnessEdit_ = nullptr;
    LabeledEdit* deflectionEdit_ = nullptr;
    LabeledEdit* crackWidthEdit_ = nullptr;
};

}  // namespace srcbeam::ui
