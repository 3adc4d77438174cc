#pragma once

#include <QComboBox>

namespace srcbeam::ui {

// An editable combo box whose typing completes inline to the first entry that
// begins with the typed text (letter case ignored, the typed letters keep
// their case, the completed rest highlighted), and whose selected position
// follows what was typed: a completed entry is selected, while a text that
// begins no entry, a Backspace or any other edit leaves no entry selected
// (position -1). Typed text never adds an entry to the list. Like a native
// combo box it selects its whole text when it takes the focus from the
// keyboard or at start, so typing replaces the text.
class AutoCompleteComboBox : public QComboBox {
    Q_OBJECT

public:
    AutoCompleteComboBox(const QStringList& entries, int initialIndex, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool completeTyped(const QString& typed);
    void deselectKeepingText();
};

}  // namespace srcbeam::ui
