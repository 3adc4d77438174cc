#include "ui/main_window.h"

#include <QLineEdit>

#include "calc/materials.h"
#include "ui/app.h"
#include "ui/auto_complete_combo_box.h"
#include "ui/form_controls.h"
#include "ui/section_picture.h"

namespace {

constexpr QPoint WindowPosition(122, 33);
// The controls reach x 588 and y 481 of the client area.
constexpr QSize ClientSize(594, 487);
constexpr int HintDisplayMs = 2500;

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

QStringList concreteGradeNames()
{
    QStringList names;
    for (const auto& grade : srcbeam::ConcreteGrades) {
        names << toQString(grade.name);
    }
    return names;
}

QStringList steelGradeNames()
{
    QStringList names;
    for (const auto name : srcbeam::SteelGrades) {
        names << toQString(name);
    }
    return names;
}

const QStringList BarCounts = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                               QStringLiteral("6")};
const QStringList BarDiameters = {QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
                                  QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("22"),
                                  QStringLiteral("25")};

AutoCompleteComboBox* addComboBox(QWidget* parent, const char* name, const QStringList& entries, int initialIndex,
                                  QRect geometry)
{
    auto* box = new AutoCompleteComboBox(entries, initialIndex, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    return box;
}

}  // namespace

TForm1::TForm1(srcbeam::TBeamState& beamState, QWidget* parent) : QWidget(parent), beamState_(beamState)
{
    setUpForm(this, "Form1", QStringLiteral("型钢混凝土梁"), WindowPosition, ClientSize);
    createControls();
    setUpTabOrder();
    ComboBox1->setFocus();
}

void TForm1::createControls()
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(312, 40, 193, 233);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(QPixmap::fromImage(sectionPicture()));

    addLabel(this, "Label1", QStringLiteral("数据输入 (单位mm,mm^2)") + blanks(5), 24, 16);
    addLabel(this, "Label13", QStringLiteral("先计算再验算裂缝和挠度") + blanks(8), 432, 448);

    Panel1 = addPanel(this, "Panel1", QRect(24, 40, 257, 345));
    addLabel(Panel1, "Label2", QStringLiteral("混凝土 (纵筋采用二级钢)") + blanks(9), 8, 8);
    addLabel(Panel1, "Label3", QStringLiteral("强度"), 32, 32);
    addLabel(Panel1, "Label4", QStringLiteral("型钢"), 8, 208);
    addLabel(Panel1, "Label5", QStringLiteral("强度"), 32, 232);
    addLabel(Panel1, "Label7", QStringLiteral("上排钢筋") + blanks(4), 24, 112);
    addLabel(Panel1, "Label8", QStringLiteral("根数") + blanks(2), 24, 136);
    addLabel(Panel1, "Label9", QStringLiteral("直径") + blanks(2), 24, 168);
    addLabel(Panel1, "Label10", QStringLiteral("下排钢筋") + blanks(4), 144, 112);
    addLabel(Panel1, "Label11", QStringLiteral("根数") + blanks(2), 144, 136);
    addLabel(Panel1, "Label12", QStringLiteral("直径") + blanks(2), 144, 168);

    ComboBox1 = addComboBox(Panel1, "ComboBox1", concreteGradeNames(), 1, QRect(72, 32, 65, 21));
    LabeledEdit1 = addLabeledEdit(Panel1, "LabeledEdit1", QStringLiteral("高度h") + blanks(3), QRect(32, 72, 81, 21));
    LabeledEdit2 = addLabeledEdit(Panel1, "LabeledEdit2", QStringLiteral("宽度b") + blanks(3), QRect(152, 72, 81, 21));
    ComboBox2 = addComboBox(Panel1, "ComboBox2", steelGradeNames(), 0, QRect(72, 232, 65, 21));
    LabeledEdit5 = addLabeledEdit(Panel1, "LabeledEdit5", QStringLiteral("高度hs"), QRect(32, 272, 81, 21));
    LabeledEdit6 = addLabeledEdit(Panel1, "LabeledEdit6", QStringLiteral("宽度bs"), QRect(160, 272, 81, 21));
    LabeledEdit7 =
        addLabeledEdit(Panel1, "LabeledEdit7", QStringLiteral("翼缘厚度tf") + blanks(4), QRect(32, 312, 81, 21));
    LabeledEdit8 =
        addLabeledEdit(Panel1, "LabeledEdit8", QStringLiteral("腹板厚度tw") + blanks(4), QRect(160, 312, 81, 21));
    ComboBox3 = addComboBox(Panel1, "ComboBox3", BarCounts, 0, QRect(64, 136, 49, 21));
    ComboBox4 = addComboBox(Panel1, "ComboBox4", BarDiameters, 0, QRect(64, 168, 49, 21));
    ComboBox5 = addComboBox(Panel1, "ComboBox5", BarCounts, 0, QRect(184, 136, 49, 21));
    ComboBox6 = addComboBox(Panel1, "ComboBox6", BarDiameters, 4, QRect(184, 168, 49, 21));

    Button1 = addButton(this, "Button1", QStringLiteral("计算"), 336, 408);

    Panel2 = addPanel(this, "Panel2", QRect(24, 392, 257, 89));
    addLabel(Panel2, "Label6", QStringLiteral("受拉受压钢筋到混凝土边缘的距离35mm") + blanks(12), 8, 56);
    addLabel(Panel2, "Label14", QStringLiteral("受拉钢筋混凝土保护层厚度为25mm") + blanks(11), 8, 72);
    LabeledEdit9 = addLabeledEdit(Panel2, "LabeledEdit9", QStringLiteral("as"), QRect(32, 24, 81, 21));
    LabeledEdit9->setToolTip(QStringLiteral("受拉型钢翼缘到混凝土边缘的距离"));
    LabeledEdit10 = addLabeledEdit(Panel2, "LabeledEdit10", QStringLiteral("as'"), QRect(160, 24, 81, 21));
    LabeledEdit10->setToolTip(QStringLiteral("受压型钢翼缘到混凝土边缘的距离"));
    for (LabeledEdit* hinted : {LabeledEdit9, LabeledEdit10}) {
        hinted->setToolTipDuration(HintDisplayMs);
    }

    LabeledEdit11 =
        addLabeledEdit(this, "LabeledEdit11", QStringLiteral("受弯承载力kN.m") + blanks(5), QRect(304, 320, 121, 21));
    LabeledEdit12 =
        addLabeledEdit(this, "LabeledEdit12", QStringLiteral("受剪承载力kN") + blanks(4), QRect(448, 320, 121, 21));
    Button2 = addButton(this, "Button2", QStringLiteral("裂缝、挠度"), 472, 408);

    connect(Button1, &QPushButton::clicked, this, [this] { runGuarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { runGuarded([this] { Button2Click(); }); });
}

void TForm1::setUpTabOrder()
{
    // "计算" comes before the two flange-cover fields.
    chainTabOrder({ComboBox1, LabeledEdit1, LabeledEdit2, ComboBox2, LabeledEdit5, LabeledEdit6, LabeledEdit7,
                   LabeledEdit8, ComboBox3, ComboBox4, ComboBox5, ComboBox6, Button1, LabeledEdit9, LabeledEdit10,
                   LabeledEdit11, LabeledEdit12, Button2});
}

void TForm1::Button1Click()
{
    srcbeam::CalculateCapacity(beamState_, *this, *this);
}

void TForm1::Button2Click()
{
    if (form2_ == nullptr) {
        return;
    }
    form2_->show();
    if (form2_->isMinimized()) {
        form2_->showNormal();
    }
    form2_->raise();
    form2_->activateWindow();
}

std::string TForm1::Text(srcbeam::CapacityInput input) const
{
    using srcbeam::CapacityInput;
    const auto text = [](const QLineEdit* edit) { return edit->text().toStdString(); };
    const auto boxText = [](const QComboBox* box) { return box->currentText().toStdString(); };
    switch (input) {
        case CapacityInput::Depth:
            return text(LabeledEdit1);
        case CapacityInput::Width:
            return text(LabeledEdit2);
        case CapacityInput::TopBarCount:
            return boxText(ComboBox3);
        case CapacityInput::TopBarDiameter:
            return boxText(ComboBox4);
        case CapacityInput::BottomBarCount:
            return boxText(ComboBox5);
        case CapacityInput::BottomBarDiameter:
            return boxText(ComboBox6);
        case CapacityInput::SteelDepth:
            return text(LabeledEdit5);
        case CapacityInput::FlangeWidth:
            return text(LabeledEdit6);
        case CapacityInput::FlangeThickness:
            return text(LabeledEdit7);
        case CapacityInput::WebThickness:
            return text(LabeledEdit8);
        case CapacityInput::TensionFlangeCover:
            return text(LabeledEdit9);
        case CapacityInput::CompressionFlangeCover:
            break;
    }
    return text(LabeledEdit10);
}

std::int32_t TForm1::ConcreteGradePosition() const
{
    return ComboBox1->currentIndex();
}

std::string TForm1::SteelGradeText() const
{
    return ComboBox2->currentText().toStdString();
}

void TForm1::ShowBendingCapacity(std::string_view text)
{
    LabeledEdit11->setText(toQString(text));
}

void TForm1::ShowShearCapacity(std::string_view text)
{
    LabeledEdit12->setText(toQString(text));
}
