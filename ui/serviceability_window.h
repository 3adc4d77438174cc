#pragma once

#include "ui/calculation_window.h"

class QPushButton;

namespace srcbeam::ui {

class LabeledEdit;

// The crack and deflection window "裂缝、挠度": the two load moments and the
// span in, crack width, long-term stiffness and deflection out, on the
// section the main window last calculated. An ordinary top-level window
// beside the main window; closing it only hides it.
class TForm2 : public CalculationWindow {
    Q_OBJECT

public:
    explicit TForm2(TBeamState& beamState);

    void Button1Click();

private:
    [[nodiscard]] std::int32_t ConcreteGradePosition() const override;

    QPushButton* calculateButton_ = nullptr;
    LabeledEdit* shortTermMomentEdit_ = nullptr;
    LabeledEdit* longTermMomentEdit_ = nullptr;
    LabeledEdit* spanEdit_ = nullptr;
    LabeledEdit* stiffnessEdit_ = nullptr;
    LabeledEdit* deflectionEdit_ = nullptr;
    LabeledEdit* crackWidthEdit_ = nullptr;
};

}  // namespace srcbeam::ui
