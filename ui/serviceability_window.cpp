/*
 * Builds the crack and deflection form from controls at fixed pixel positions and starts the
 * serviceability calculation from its one button. A click goes through runGuarded to Button1Click,
 * which hands this window to the calculation in two argument places and the shared beam state as
 * the section to work on. Whether the run is also recorded depends on a capacity run being on
 * record. The concrete grade has no control here, so it too comes from the beam state.
 */
#include "ui/serviceability_window.h"

#include "calc/serviceability.h"
#include "ui/error_box.h"
#include "ui/form_controls.h"
#include "ui/window_fields.h"

namespace srcbeam::ui {
namespace {

constexpr QPoint WindowPosition(180, 123);
// The controls reach x 536 and y 325 of the client area.
constexpr QSize ClientSize(536, 348);

}  // namespace

TForm2::TForm2(TBeamState& beamState) : CalculationWindow(beamState, nullptr, Qt::Window)
{
    setUpForm(this, "Form2", QStringLiteral("裂缝、挠度"), WindowPosition, ClientSize);

    addLabel(this, "Label1", QStringLiteral("裂缝、挠度计算"), 224, 16);
    calculateButton_ = addButton(this, "Button1", QStringLiteral("计算"), 224, 200);
    shortTermMomentEdit_ =
        addLabeledEdit(this, "LabeledEdit1", QStringLiteral("荷载短期效应弯距Ms  kN.m      "), QRect(96, 80, 113, 21));
    longTermMomentEdit_ =
        addLabeledEdit(this, "LabeledEdit2", QStringLiteral("荷载长期效应弯距Ml  kN.m      "), QRect(96, 144, 113, 21));
    spanEdit_ = addLabeledEdit(this, "LabeledEdit3", QStringLiteral("计算跨度L  单位m     "), QRect(304, 80, 121, 21));
    stiffnessEdit_ =
        addLabeledEdit(this, "LabeledEdit5", QStringLiteral("长期刚度 Bl     N.mm2   "), QRect(208, 280, 121, 21));
    deflectionEdit_ = addLabeledEdit(this, "LabeledEdit6", QStringLiteral("挠度      mm   "), QRect(384, 280, 121, 21));
    crackWidthEdit_ = addLabeledEdit(this, "LabeledEdit7", QStringLiteral("裂缝   mm  "), QRect(40, 280, 121, 21));
    addLabel(this, "Label2", QStringLiteral("(按照简支梁,均布荷载计算)") + QString(9, QLatin1Char(' ')), 368, 312);

    // The result fields come in the order stiffness, deflection, crack width.
    chainTabOrder({calculateButton_, shortTermMomentEdit_, longTermMomentEdit_, spanEdit_, stiffnessEdit_,
                   deflectionEdit_, crackWidthEdit_});
    // The window is not shown yet, so Qt remembers this as the focus to give when it becomes
    // active; Space then starts the calculation.
    calculateButton_->setFocus();
    // With this as the context object, Qt drops the connection when the window is destroyed, so
    // the lambda cannot run on a dead window.
    connect(calculateButton_, &QPushButton::clicked, this, [this] { runGuarded([this] { Button1Click(); }); });
}

void TForm2::Button1Click()
{
    // Without a records object, or before a capacity run is recorded, the calculation still runs
    // but leaves no record: a serviceability record is kept only beside the capacity run it
    // belongs to.
    if (runs_ == nullptr || !runs_->capacity) {
        CalculateServiceability(beamState_, *this, *this);
        return;
    }
    RecordServiceability(beamState_, *this, *this, runs_->serviceability);
}

// The serviceability run takes the concrete grade from the beam state.
std::int32_t TForm2::ConcreteGradePosition() const
{
    // Read at the time of the call, so it is the grade the state holds then;
    // Session::changedSinceRuns instead reads the position in the main window's list.
    return beamState_.ConcreteGradeIndex;
}

}  // namespace srcbeam::ui
