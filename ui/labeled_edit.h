#pragma once

#include <QLabel>
#include <QLineEdit>

namespace srcbeam::ui {

// A single-line edit box with its caption label above it: the label's left
// edge is the edit's, its top 16 pixels above the edit's top, and it is sized
// to its text. The label is a sibling on the same parent, so the pair can sit
// anywhere a plain edit box could.
class LabeledEdit : public QLineEdit {
    Q_OBJECT

public:
    LabeledEdit(const QString& caption, QWidget* parent);

    void place(int left, int top, int width, int height);

private:
    QLabel* label_;
};

}  // namespace srcbeam::ui
