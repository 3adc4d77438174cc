#include "ui/auto_complete_combo_box.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <limits>

#include "ui/one_line_text.h"

namespace srcbeam::ui {

AutoCompleteComboBox::AutoCompleteComboBox(const QStringList& entries, int initialIndex, QWidget* parent)
    : QComboBox(parent)
{
    // Made editable as setEditable(true) does, but without the completer it
    // would build: QComboBox gives its line edit a completer over the list
    // (a proxy model that then follows every entry added) unless the edit
    // already has one, and this box completes by itself and would drop it at
    // once. That completer was a good part of creating the box, so the edit
    // comes with a bare placeholder, let go as soon as the box has the edit.
    auto* edit = new QLineEdit(this);
    edit->setPalette(palette());
    {
        QCompleter placeholder;
        edit->setCompleter(&placeholder);
        setLineEdit(edit);
        setCompleter(nullptr);
    }
    adjustSize();
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    addItems(entries);
    setCurrentIndex(initialIndex);
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    keepOneLine(lineEdit());
    connect(lineEdit(), &QLineEdit::textEdited, this, &AutoCompleteComboBox::deselectKeepingText);
}

void AutoCompleteComboBox::keyPressEvent(QKeyEvent* event)
{
    // Enter would make QComboBox pick a case-insensitive match and rewrite
    // the text; the box only ever holds what was typed or picked.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    const QString typed = event->text();
    const bool printable = typed.size() == 1 && typed.front().isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (printable && completeTyped(typed)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void AutoCompleteComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    // A click places the cursor where it lands; the list closing gives the
    // focus back with the picked entry already selected.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason) {
        lineEdit()->selectAll();
    }
}

bool AutoCompleteComboBox::completeTyped(const QString& typed)
{
    QLineEdit* edit = lineEdit();
    const QString search = (edit->hasSelectedText() ? edit->text().left(edit->selectionStart()) : edit->text()) + typed;
    for (int i = 0; i < count(); ++i) {
        const QString entry = itemText(i);
        if (entry.startsWith(search, Qt::CaseInsensitive)) {
            const QString shown = search + entry.mid(search.size());
            setCurrentIndex(i);
            edit->setText(shown);
            edit->setSelection(static_cast<int>(search.size()), static_cast<int>(shown.size() - search.size()));
            return true;
        }
    }
    return false;
}

void AutoCompleteComboBox::deselectKeepingText()
{
    if (currentIndex() == -1) {
        return;
    }
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    setCurrentIndex(-1);
    edit->setText(text);
    edit->setCursorPosition(cursor);
}

}  // namespace srcbeam::ui
