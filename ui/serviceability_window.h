#pragma once

#include <QWidget>

#include "calc/beam_state.h"
#include "calc/serviceability.h"

class QPushButton;
class LabeledEdit;

// The crack and deflection window "裂缝、挠度": the two load moments and the
// span in, crack width, long-term stiffness and deflection out, on the
// section the main window last calculated. Closing it only hides it.
class TForm2 : public QWidget, private srcbeam::ServiceabilitySource, private srcbeam::ServiceabilitySink {
    Q_OBJECT

public:
    TForm2(srcbeam::TBeamState& beamState, QWidget* parent = nullptr);

    void Button1Click();

private:
    [[nodiscard]] std::string Text(srcbeam::ServiceabilityInput input) const override;
    void ShowCrackWidth(std::string_view text) override;
    void ShowLongTermStiffness(std::string_view text) override;
    void ShowDeflection(std::string_view text) override;

    srcbeam::TBeamState& beamState_;

    QPushButton* Button1 = nullptr;
    LabeledEdit* LabeledEdit1 = nullptr;
    LabeledEdit* LabeledEdit2 = nullptr;
    LabeledEdit* LabeledEdit3 = nullptr;
    LabeledEdit* LabeledEdit5 = nullptr;
    LabeledEdit* LabeledEdit6 = nullptr;
    LabeledEdit* LabeledEdit7 = nullptr;
};
