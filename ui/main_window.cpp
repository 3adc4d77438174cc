/*
 * Builds the main window and starts the capacity calculation from it. The constructor sets up the
 * form, then the controls, then the tab order, each step relying on the one before. A click passes
 * through runGuarded to its handler, which hands the shared beam state and the window itself to
 * the calculation. Where runs_ is set, the handler also records the run and drops the
 * serviceability run made for the earlier section. The crack window is reached through a stored
 * function, asked anew at each click.
 */
#include "ui/main_window.h"

#include <QLineEdit>

#include "calc/capacity.h"
#include "calc/materials.h"
#include "ui/auto_complete_combo_box.h"
#include "ui/error_box.h"
#include "ui/form_controls.h"
#include "ui/section_pixmap.h"
#include "ui/shell.h"
#include "ui/window_fields.h"

namespace srcbeam::ui {
namespace {

constexpr QPoint WindowPosition(122, 33);
// The controls reach x 588 and y 481 of the client area.
constexpr QSize ClientSize(594, 487);
constexpr int HintDisplayMs = 2500;

// Pads captions at the end; addLabel measures the whole text, so the blanks widen the label beyond
// its visible words.
QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

// Keeps the order of ConcreteGrades, because ConcreteGradePosition reports a place in this list
// and not a name.
QStringList concreteGradeNames()
{
    QStringList names;
    for (const auto& grade : ConcreteGrades) {
        names << toQString(grade.name);
    }
    return names;
}

QStringList steelGradeNames()
{
    QStringList names;
    for (const auto name : SteelGrades) {
        names << toQString(name);
    }
    return names;
}

const QStringList BarCounts = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                               QStringLiteral("6")};
// Boxes choose their first entry by position: index 0 is 12 and index 4 is 20. Inserting a
// diameter in front shifts those starting values.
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

TForm1::TForm1(TBeamState& beamState, QWidget* parent) : CalculationWindow(beamState, parent, Qt::Window)
{
    // The form's font has to be set before any control exists, since the labels are measured while
    // they are created.
    setUpForm(this, "Form1", QStringLiteral("型钢混凝土梁"), WindowPosition, ClientSize);
    createControls();
    setUpTabOrder();
    // The window is not shown yet; Qt remembers the choice and gives this box the keyboard once
    // the window becomes active.
    concreteGradeBox_->setFocus();
}

void TForm1::createControls()
{
    sectionPicture_ = new QLabel(this);
    sectionPicture_->setObjectName(QStringLiteral("Image1"));
    sectionPicture_->setGeometry(312, 40, 193, 233);
    sectionPicture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label does not scale its picture, so the pixmap is drawn at its own size from the top
    // left corner and anything beyond 193 by 233 is cut off.
    sectionPicture_->setPixmap(sectionPixmap());

    addLabel(this, "Label1", QStringLiteral("数据输入 (单位mm,mm^2)") + blanks(5), 24, 16);
    addLabel(this, "Label13", QStringLiteral("先计算再验算裂缝和挠度") + blanks(8), 432, 448);

    // Controls inside a panel are placed relative to it: the box at (72, 32) below stands at (96,
    // 72) in the window. Moving the panel moves them all.
    sectionPanel_ = addPanel(this, "Panel1", QRect(24, 40, 257, 345));
    addLabel(sectionPanel_, "Label2", QStringLiteral("混凝土 (纵筋采用二级钢)") + blanks(9), 8, 8);
    addLabel(sectionPanel_, "Label3", QStringLiteral("强度"), 32, 32);
    addLabel(sectionPanel_, "Label4", QStringLiteral("型钢"), 8, 208);
    addLabel(sectionPanel_, "Label5", QStringLiteral("强度"), 32, 232);
    addLabel(sectionPanel_, "Label7", QStringLiteral("上排钢筋") + blanks(4), 24, 112);
    addLabel(sectionPanel_, "Label8", QStringLiteral("根数") + blanks(2), 24, 136);
    addLabel(sectionPanel_, "Label9", QStringLiteral("直径") + blanks(2), 24, 168);
    addLabel(sectionPanel_, "Label10", QStringLiteral("下排钢筋") + blanks(4), 144, 112);
    addLabel(sectionPanel_, "Label11", QStringLiteral("根数") + blanks(2), 144, 136);
    addLabel(sectionPanel_, "Label12", QStringLiteral("直径") + blanks(2), 144, 168);

    // Starts on the second concrete grade, whereas the steel grade box starts on its first.
    concreteGradeBox_ = addComboBox(sectionPanel_, "ComboBox1", concreteGradeNames(), 1, QRect(72, 32, 65, 21));
    depthEdit_ =
        addLabeledEdit(sectionPanel_, "LabeledEdit1", QStringLiteral("高度h") + blanks(3), QRect(32, 72, 81, 21));
    widthEdit_ =
        addLabeledEdit(sectionPanel_, "LabeledEdit2", QStringLiteral("宽度b") + blanks(3), QRect(152, 72, 81, 21));
    steelGradeBox_ = addComboBox(sectionPanel_, "ComboBox2", steelGradeNames(), 0, QRect(72, 232, 65, 21));
    steelDepthEdit_ = addLabeledEdit(sectionPanel_, "LabeledEdit5", QStringLiteral("高度hs"), QRect(32, 272, 81, 21));
    flangeWidthEdit_ = addLabeledEdit(sectionPanel_, "LabeledEdit6", QStringLiteral("宽度bs"), QRect(160, 272, 81, 21));
    flangeThicknessEdit_ =
        addLabeledEdit(sectionPanel_, "LabeledEdit7", QStringLiteral("翼缘厚度tf") + blanks(4), QRect(32, 312, 81, 21));
    webThicknessEdit_ = addLabeledEdit(sectionPanel_, "LabeledEdit8", QStringLiteral("腹板厚度tw") + blanks(4),
                                       QRect(160, 312, 81, 21));
    topCountBox_ = addComboBox(sectionPanel_, "ComboBox3", BarCounts, 0, QRect(64, 136, 49, 21));
    topDiameterBox_ = addComboBox(sectionPanel_, "ComboBox4", BarDiameters, 0, QRect(64, 168, 49, 21));
    bottomCountBox_ = addComboBox(sectionPanel_, "ComboBox5", BarCounts, 0, QRect(184, 136, 49, 21));
    // Index 4 starts the bottom bars at diameter 20, while the top bars start at 12 and both rows
    // at two bars.
    bottomDiameterBox_ = addComboBox(sectionPanel_, "ComboBox6", BarDiameters, 4, QRect(184, 168, 49, 21));

    calculateButton_ = addButton(this, "Button1", QStringLiteral("计算"), 336, 408);

    coverPanel_ = addPanel(this, "Panel2", QRect(24, 392, 257, 89));
    addLabel(coverPanel_, "Label6", QStringLiteral("受拉受压钢筋到混凝土边缘的距离35mm") + blanks(12), 8, 56);
    addLabel(coverPanel_, "Label14", QStringLiteral("受拉钢筋混凝土保护层厚度为25mm") + blanks(11), 8, 72);
    tensionCoverEdit_ = addLabeledEdit(coverPanel_, "LabeledEdit9", QStringLiteral("as"), QRect(32, 24, 81, 21));
    tensionCoverEdit_->setToolTip(QStringLiteral("受拉型钢翼缘到混凝土边缘的距离"));
    compressionCoverEdit_ = addLabeledEdit(coverPanel_, "LabeledEdit10", QStringLiteral("as'"), QRect(160, 24, 81, 21));
    compressionCoverEdit_->setToolTip(QStringLiteral("受压型钢翼缘到混凝土边缘的距离"));
    for (LabeledEdit* hinted : {tensionCoverEdit_, compressionCoverEdit_}) {
        // Without a duration of its own, a tooltip stays for a time Qt derives from the length of
        // its text.
        hinted->setToolTipDuration(HintDisplayMs);
    }

    bendingEdit_ =
        addLabeledEdit(this, "LabeledEdit11", QStringLiteral("受弯承载力kN.m") + blanks(5), QRect(304, 320, 121, 21));
    shearEdit_ =
        addLabeledEdit(this, "LabeledEdit12", QStringLiteral("受剪承载力kN") + blanks(4), QRect(448, 320, 121, 21));
    crackWindowButton_ = addButton(this, "Button2", QStringLiteral("裂缝、挠度"), 472, 408);

    // The guard sits in the connection, not in the handler: code that calls Button1Click or
    // Button2Click directly receives their exceptions itself. Qt does not support exceptions
    // thrown through its signal delivery, so a new button needs the same wrapping.
    connect(calculateButton_, &QPushButton::clicked, this, [this] { runGuarded([this] { Button1Click(); }); });
    connect(crackWindowButton_, &QPushButton::clicked, this, [this] { runGuarded([this] { Button2Click(); }); });
}

// Lists the controls in the order createControls builds them. A control added there needs its
// place here too, and all of them must exist before this runs.
void TForm1::setUpTabOrder()
{
    // "计算" comes before the two flange-cover fields.
    chainTabOrder({concreteGradeBox_, depthEdit_, widthEdit_, steelGradeBox_, steelDepthEdit_, flangeWidthEdit_,
                   flangeThicknessEdit_, webThicknessEdit_, topCountBox_, topDiameterBox_, bottomCountBox_,
                   bottomDiameterBox_, calculateButton_, tensionCoverEdit_, compressionCoverEdit_, bendingEdit_,
                   shearEdit_, crackWindowButton_});
}

void TForm1::Button1Click()
{
    // Without a record of runs to fill, the calculation is carried out and nothing is kept of it.
    if (runs_ == nullptr) {
        CalculateCapacity(beamState_, *this, *this);
        return;
    }
    // A new section: the serviceability run of the old one no longer applies.
    runs_->serviceability.reset();
    // Comes after the reset, so that if this call throws, the old serviceability run is already
    // gone and cannot be paired with the new texts.
    RecordCapacity(beamState_, *this, *this, runs_->capacity);
}

void TForm1::Button2Click()
{
    // Calling an empty std::function would throw, hence the test before the call. A function that
    // returns null leaves the click without effect.
    if (QWidget* window = crackWindow_ ? crackWindow_() : nullptr) {
        bringToFront(window);
    }
}

// Counts from 0 in the order concreteGradeNames filled the box, so the second grade, chosen at the
// start, is position 1.
std::int32_t TForm1::ConcreteGradePosition() const
{
    return concreteGradeBox_->currentIndex();
}

}  // namespace srcbeam::ui
