#pragma once
// Small helpers that create the windows' controls at their 96-dpi positions.

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "ui/labeled_edit.h"

// A static label sized to its text.
QLabel* addLabel(QWidget* parent, const char* name, const QString& caption, int left, int top);

// A labeled edit box with its label 16 pixels above it.
LabeledEdit* addLabeledEdit(QWidget* parent, const char* name, const QString& caption, QRect geometry);

// A 75 × 25 push button that Enter or Space presses while it has the focus.
QPushButton* addButton(QWidget* parent, const char* name, const QString& caption, int left, int top);

// A group with a raised one-pixel bevel; it takes no focus.
QFrame* addPanel(QWidget* parent, const char* name, QRect geometry);

// Sets the window's outer position and a client area of the given size.
void placeWindow(QWidget* window, QPoint outerTopLeft, QSize clientSize);
