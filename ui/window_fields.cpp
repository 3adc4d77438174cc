/*
 * Reads and writes the windows' fields through the control names in the calculation tables. Each
 * access looks the widget up afresh by object name and then reaches its text, directly in a line
 * edit or through the edit field of a combo box.
 */
#include "ui/window_fields.h"

#include <QComboBox>
#include <QLineEdit>

namespace srcbeam::ui {
namespace {

// Windows owned by this one are its children too and reuse the same object
// names, so only controls of this very window count.
QWidget* control(const QWidget* window, std::string_view name)
{
    const auto candidates = window->findChildren<QWidget*>(toQString(name));
    for (QWidget* widget : candidates) {
        if (widget->window() == window) {
            return widget;
        }
    }
    Q_ASSERT_X(false, "srcbeam::ui", "a table names a control the window does not have");
    return nullptr;
}

QLineEdit* editOf(const QWidget* window, std::string_view name)
{
    QWidget* widget = control(window, name);
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
        // A combo box has a line edit only while it is editable, so the boxes named in the tables
        // have to be editable.
        return box->lineEdit();
    }
    return qobject_cast<QLineEdit*>(widget);
}

}  // namespace

QString fieldText(const QWidget* window, Input input)
{
    return editOf(window, Describe(input).control)->text();
}

void setFieldText(QWidget* window, Input input, const QString& text)
{
    QWidget* widget = control(window, Describe(input).control);
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
        // findText gives -1 when no entry matches, which clears the selection. The text is set
        // after the index, because changing the index replaces what the edit field shows.
        box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        box->setEditText(text);
        return;
    }
    qobject_cast<QLineEdit*>(widget)->setText(text);
}

QString resultText(const QWidget* window, Result result)
{
    return editOf(window, Describe(result).control)->text();
}

void setResultText(QWidget* window, Result result, const QString& text)
{
    editOf(window, Describe(result).control)->setText(text);
}

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace srcbeam::ui
