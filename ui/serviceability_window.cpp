#include "ui/serviceability_window.h"

#include "ui/app.h"
#include "ui/form_controls.h"

namespace {

constexpr QPoint WindowPosition(180, 123);
// The controls reach x 536 and y 325 of the client area.
constexpr QSize ClientSize(536, 348);

}  // namespace

TForm2::TForm2(srcbeam::TBeamState& beamState, QWidget* parent) : QWidget(parent), beamState_(beamState)
{
    setUpForm(this, "Form2", QStringLiteral("裂缝、挠度"), WindowPosition, ClientSize);

    addLabel(this, "Label1", QStringLiteral("裂缝、挠度计算"), 224, 16);
    Button1 = addButton(this, "Button1", QStringLiteral("计算"), 224, 200);
    LabeledEdit1 =
        addLabeledEdit(this, "LabeledEdit1", QStringLiteral("荷载短期效应弯距Ms  kN.m      "), QRect(96, 80, 113, 21));
    LabeledEdit2 =
        addLabeledEdit(this, "LabeledEdit2", QStringLiteral("荷载长期效应弯距Ml  kN.m      "), QRect(96, 144, 113, 21));
    LabeledEdit3 =
        addLabeledEdit(this, "LabeledEdit3", QStringLiteral("计算跨度L  单位m     "), QRect(304, 80, 121, 21));
    LabeledEdit5 =
        addLabeledEdit(this, "LabeledEdit5", QStringLiteral("长期刚度 Bl     N.mm2   "), QRect(208, 280, 121, 21));
    LabeledEdit6 = addLabeledEdit(this, "LabeledEdit6", QStringLiteral("挠度      mm   "), QRect(384, 280, 121, 21));
    LabeledEdit7 = addLabeledEdit(this, "LabeledEdit7", QStringLiteral("裂缝   mm  "), QRect(40, 280, 121, 21));
    addLabel(this, "Label2", QStringLiteral("(按照简支梁,均布荷载计算)") + QString(9, QLatin1Char(' ')), 368, 312);

    // The result fields come in the order stiffness, deflection, crack width.
    chainTabOrder({Button1, LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit5, LabeledEdit6, LabeledEdit7});
    Button1->setFocus();
    connect(Button1, &QPushButton::clicked, this, [this] { runGuarded([this] { Button1Click(); }); });
}

void TForm2::Button1Click()
{
    srcbeam::CalculateServiceability(beamState_, *this, *this);
}

std::string TForm2::Text(srcbeam::ServiceabilityInput input) const
{
    switch (input) {
        case srcbeam::ServiceabilityInput::ShortTermMoment:
            return LabeledEdit1->text().toStdString();
        case srcbeam::ServiceabilityInput::LongTermMoment:
            return LabeledEdit2->text().toStdString();
        case srcbeam::ServiceabilityInput::Span:
            break;
    }
    return LabeledEdit3->text().toStdString();
}

void TForm2::ShowCrackWidth(std::string_view text)
{
    LabeledEdit7->setText(toQString(text));
}

void TForm2::ShowLongTermStiffness(std::string_view text)
{
    LabeledEdit5->setText(toQString(text));
}

void TForm2::ShowDeflection(std::string_view text)
{
    LabeledEdit6->setText(toQString(text));
}
