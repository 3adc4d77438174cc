#pragma once

#include <QWidget>

#include "calc/beam_state.h"
#include "calc/calculation_io.h"
#include "calc/recorded_run.h"

class QLabel;
class QFrame;
class QPushButton;

namespace srcbeam::ui {

class LabeledEdit;
class AutoCompleteComboBox;

// The main window "型钢混凝土梁": the section inputs, the cross-section
// picture, the bending and shear capacity. Its "计算" runs the capacity
// calculation on the window's current texts; "裂缝、挠度" shows the crack and
// deflection window.
class TForm1 : public QWidget, private InputSource, private ResultSink {
    Q_OBJECT

public:
    explicit TForm1(TBeamState& beamState, QWidget* parent = nullptr);

    // The window "裂缝、挠度" shows.
    void setCrackAndDeflectionWindow(QWidget* window) { crackWindow_ = window; }

    // Each run of "计算" is recorded there from now on, for the calculation sheet.
    void recordRunsIn(BeamRuns* runs) { runs_ = runs; }

    void Button1Click();
    void Button2Click();

private:
    void createControls();
    void setUpTabOrder();

    [[nodiscard]] std::string Text(Input input) const override;
    [[nodiscard]] std::int32_t ConcreteGradePosition() const override;
    void Publish(Result result, std::string_view text, std::optional<double> number) override;

    TBeamState& beamState_;
    BeamRuns* runs_ = nullptr;
    QWidget* crackWindow_ = nullptr;

    QLabel* sectionPicture_ = nullptr;
    QFrame* sectionPanel_ = nullptr;
    AutoCompleteComboBox* concreteGradeBox_ = nullptr;
    LabeledEdit* depthEdit_ = nullptr;
    LabeledEdit* widthEdit_ = nullptr;
    AutoCompleteComboBox* steelGradeBox_ = nullptr;
    LabeledEdit* steelDepthEdit_ = nullptr;
    LabeledEdit* flangeWidthEdit_ = nullptr;
    LabeledEdit* flangeThicknessEdit_ = nullptr;
    LabeledEdit* webThicknessEdit_ = nullptr;
    QPushButton* calculateButton_ = nullptr;
    QFrame* coverPanel_ = nullptr;
    LabeledEdit* tensionCoverEdit_ = nullptr;
    LabeledEdit* compressionCoverEdit_ = nullptr;
    LabeledEdit* bendingEdit_ = nullptr;
    LabeledEdit* shearEdit_ = nullptr;
    AutoCompleteComboBox* topCountBox_ = nullptr;
    AutoCompleteComboBox* topDiameterBox_ = nullptr;
    AutoCompleteComboBox* bottomCountBox_ = nullptr;
    AutoCompleteComboBox* bottomDiameterBox_ = nullptr;
    QPushButton* crackWindowButton_ = nullptr;
};

}  // namespace srcbeam::ui
