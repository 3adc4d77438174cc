#pragma once
// Small helpers that create the windows' controls at their 96-dpi positions.

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <initializer_list>

#include "ui/labeled_edit.h"

namespace srcbeam::ui {

// A static label sized to its text.
QLabel* addLabel(QWidget* parent, const char* name, const QString& caption, int left, int top);

// A labeled edit box with its label 16 pixels above it.
LabeledEdit* addLabeledEdit(QWidget* parent, const char* name, const QString& caption, QRect geometry);

// A 75 × 25 push button that Enter or Space presses while it has the focus.
QPushButton* addButton(QWidget* parent, const char* name, const QString& caption, int left, int top);

// A group with a raised one-pixel bevel; it takes no focus.
QFrame* addPanel(QWidget* parent, const char* name, QRect geometry);

// Names and captions a top-level form, gives it the window font, and sets its
// outer position and a client area of the given size.
void setUpForm(QWidget* form, const char* name, const QString& caption, QPoint outerTopLeft, QSize clientSize);

// Makes Tab visit the controls in this order (and Shift+Tab backwards).
void chainTabOrder(std::initializer_list<QWidget*> order);

}  // namespace srcbeam::ui
