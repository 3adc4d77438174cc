#pragma once

#include <functional>

#include "ui/calculation_window.h"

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
class TForm1 : public CalculationWindow {
    Q_OBJECT

public:
    explicit TForm1(TBeamState& beamState, QWidget* parent = nullptr);

    // The window "裂缝、挠度" shows, or where it comes from when it is built
    // on first use.
    void setCrackAndDeflectionWindow(QWidget* window)
    {
        crackWindow_ = [window] { return window; };
    }
    void setCrackAndDeflectionWindow(std::function<QWidget*()> window) { crackWindow_ = std::move(window); }

    void Button1Click();
    void Button2Click();

private:
    void createControls();
    void setUpTabOrder();

    [[nodiscard]] std::int32_t ConcreteGradePosition() const override;

    std::function<QWidget*()> crackWindow_;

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
