/*
 * Couples an edit box with a sibling label that is moved only by place, so a plain setGeometry on
 * the edit would leave the label behind.
 */
#include "ui/labeled_edit.h"

#include <limits>

#include "ui/one_line_text.h"

namespace srcbeam::ui {

namespace {
constexpr int LabelOffset = 16;
constexpr int LabelHeight = 13;
}  // namespace

LabeledEdit::LabeledEdit(const QString& caption, QWidget* parent)
    : QLineEdit(parent), label_(new QLabel(caption, parent))
{
    label_->setBuddy(this);
    // The windows' fields have no length limit of their own.
    setMaxLength(std::numeric_limits<int>::max());
    keepOneLine(this);
}

void LabeledEdit::place(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    label_->adjustSize();
    // An edit at top 72 gets its label from 56 to 69, three pixels clear of it.
    label_->setGeometry(left, top - LabelOffset, label_->width(), LabelHeight);
}

}  // namespace srcbeam::ui
