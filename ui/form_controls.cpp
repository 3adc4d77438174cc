/*
 * Creates controls at fixed pixel positions and gives each an object name by which it can be
 * looked up. The parent owns what is created, so callers keep plain pointers. A form goes through
 * setUpForm first, because labels take their width from the font in force when they are added.
 */
#include "ui/form_controls.h"

#include "ui/window_font.h"

namespace srcbeam::ui {

namespace {
constexpr int LabelHeight = 13;
constexpr QSize ButtonSize(75, 25);
}  // namespace

QLabel* addLabel(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    // Only the measured width is kept; the height is fixed so that rows line up whatever the font
    // reports.
    label->adjustSize();
    label->setGeometry(left, top, label->width(), LabelHeight);
    return label;
}

LabeledEdit* addLabeledEdit(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* edit = new LabeledEdit(caption, parent);
    edit->setObjectName(QLatin1String(name));
    edit->place(geometry.left(), geometry.top(), geometry.width(), geometry.height());
    return edit;
}

QPushButton* addButton(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(QRect(QPoint(left, top), ButtonSize));
    // Outside a dialog this only makes Enter press the focused button; there
    // is no default button.
    button->setAutoDefault(true);
    return button;
}

QFrame* addPanel(QWidget* parent, const char* name, QRect geometry)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(geometry);
    return panel;
}

void setUpForm(QWidget* form, const char* name, const QString& caption, QPoint outerTopLeft, QSize clientSize)
{
    form->setObjectName(QLatin1String(name));
    form->setWindowTitle(caption);
    form->setFont(windowFont());
    // The size leaves out the window frame, while move counts it, so the two describe different
    // rectangles.
    form->resize(clientSize);
    form->move(outerTopLeft);
}

// Links neighbours pairwise: A, B, C gives the calls (A, B) and (B, C). An empty list or a single
// control links nothing.
void chainTabOrder(std::initializer_list<QWidget*> order)
{
    const QWidget* previous = nullptr;
    for (QWidget* widget : order) {
        if (previous != nullptr) {
            QWidget::setTabOrder(const_cast<QWidget*>(previous), widget);
        }
        previous = widget;
    }
}

}  // namespace srcbeam::ui
