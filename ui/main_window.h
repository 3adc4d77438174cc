#pragma once

#include <QWidget>

#include "calc/beam_state.h"
#include "calc/capacity.h"

class QComboBox;
class QLabel;
class QFrame;
class QPushButton;
class LabeledEdit;
class AutoCompleteComboBox;

// The main window "型钢混凝土梁": the section inputs, the cross-section
// picture, the bending and shear capacity. Its "计算" runs the capacity
// calculation on the window's current texts; "裂缝、挠度" shows the crack and
// deflection window.
class TForm1 : public QWidget, private srcbeam::CapacitySource, private srcbeam::CapacitySink {
    Q_OBJECT

public:
    TForm1(srcbeam::TBeamState& beamState, QWidget* parent = nullptr);

    // The window "裂缝、挠度" shows.
    void setCrackAndDeflectionWindow(QWidget* window) { form2_ = window; }

    void Button1Click();
    void Button2Click();

private:
    void createControls();
    void setUpTabOrder();

    [[nodiscard]] std::string Text(srcbeam::CapacityInput input) const override;
    [[nodiscard]] std::int32_t ConcreteGradePosition() const override;
    [[nodiscard]] std::string SteelGradeText() const override;
    void ShowBendingCapacity(std::string_view text) override;
    void ShowShearCapacity(std::string_view text) override;

    srcbeam::TBeamState& beamState_;
    QWidget* form2_ = nullptr;

    QLabel* Image1 = nullptr;
    QFrame* Panel1 = nullptr;
    AutoCompleteComboBox* ComboBox1 = nullptr;
    LabeledEdit* LabeledEdit1 = nullptr;
    LabeledEdit* LabeledEdit2 = nullptr;
    AutoCompleteComboBox* ComboBox2 = nullptr;
    LabeledEdit* LabeledEdit5 = nullptr;
    LabeledEdit* LabeledEdit6 = nullptr;
    LabeledEdit* LabeledEdit7 = nullptr;
    LabeledEdit* LabeledEdit8 = nullptr;
    QPushButton* Button1 = nullptr;
    QFrame* Panel2 = nullptr;
    LabeledEdit* LabeledEdit9 = nullptr;
    LabeledEdit* LabeledEdit10 = nullptr;
    LabeledEdit* LabeledEdit11 = nullptr;
    LabeledEdit* LabeledEdit12 = nullptr;
    AutoCompleteComboBox* ComboBox3 = nullptr;
    AutoCompleteComboBox* ComboBox4 = nullptr;
    AutoCompleteComboBox* ComboBox5 = nullptr;
    AutoCompleteComboBox* ComboBox6 = nullptr;
    QPushButton* Button2 = nullptr;
};
