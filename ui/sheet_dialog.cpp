/*
 * Lets the user edit the title block and the check texts of the calculation sheet and choose to
 * save, preview or print it. The rows are generated from the field tables, and the editors are
 * kept in arrays under the same indices so that settings() can read them back without touching the
 * layout. The three choices pass through finishWith, which closes the dialog only once
 * ReadCheckSettings accepts the texts. The caller gets the choice as the result of exec() and then
 * fetches the texts with settings().
 */
#include "ui/sheet_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "calc/problem_text.h"
#include "ui/environment_box.h"
#include "ui/one_line_text.h"
#include "ui/window_fields.h"

namespace srcbeam::ui {
namespace {

// The longest texts the sheet holds: the page header repeats the project and
// the member after its own 21 characters on one line of 8-point type, about
// 61 full-width characters across the page; in the title block they wrap
// within their cells, which leaves the signature rows in place.
constexpr int ProjectLength = 24;
constexpr int OtherTitleLength = 16;

int titleLength(TitleField field)
{
    return field == TitleField::Project ? ProjectLength : OtherTitleLength;
}

QString captionWithUnit(std::string_view caption, std::string_view unit)
{
    QString text = toQString(caption);
    if (!unit.empty()) {
        // The brackets appear only with a unit: caption A with unit mm gives "A (mm)", without one
        // just "A".
        text += QStringLiteral(" (%1)").arg(toQString(unit));
    }
    return text;
}

}  // namespace

SheetDialog::SheetDialog(const SheetSettings& settings, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("导出计算书"));
    auto* layout = new QVBoxLayout(this);

    // Each layout belongs to the group box it is made on; the analyzer does
    // not see Qt's parent ownership.
    // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
    auto* titleGroup = new QGroupBox(QStringLiteral("图签（%1至多 %2 字，其余各项至多 %3 字）")
                                         .arg(toQString(Describe(TitleField::Project).caption))
                                         .arg(ProjectLength)
                                         .arg(OtherTitleLength),
                                     this);
    auto* titleForm = new QFormLayout(titleGroup);
    for (const TitleFieldInfo& info : TitleFieldTable) {
        auto* edit = new QLineEdit(titleGroup);
        edit->setMaxLength(titleLength(info.field));
        // QLineEdit cuts a text longer than the limit, so a member name of 20 characters arrives
        // as its first 16, and settings() returns the cut text.
        edit->setText(settings.title[static_cast<std::size_t>(info.field)]);
        edit->setObjectName(toQString(info.key));
        if (info.field == TitleField::Date) {
            // A placeholder is shown but is not the field's text: a date left blank comes back
            // from settings() as an empty string, not as today's date.
            edit->setPlaceholderText(toQString(TodayIsoDate()));
        }
        titleForm->addRow(toQString(info.caption), edit);
        titleEdits_[static_cast<std::size_t>(info.field)] = edit;
    }
    layout->addWidget(titleGroup);

    auto* checkGroup = new QGroupBox(QStringLiteral("设计验算（留空则不验算或按规则取值）"), this);
    auto* checkForm = new QFormLayout(checkGroup);
    for (const CheckInputInfo& info : CheckInputTable) {
        const QString text = settings.checks[Index(info.input)];
        if (info.input == CheckInput::Environment) {
            // The environment class is chosen in a combo box, so its slot in checkEdits_ stays
            // null. Code that indexes checkEdits_ must treat this input apart or test for null.
            environmentBox_ = newEnvironmentBox(text, checkGroup);
            environmentBox_->setObjectName(toQString(info.key));
            checkForm->addRow(toQString(info.caption), environmentBox_);
            continue;
        }
        auto* edit = new QLineEdit(text, checkGroup);
        edit->setObjectName(toQString(info.key));
        if (info.input == CheckInput::CrackLimit) {
            // These placeholders only tell which rule supplies the limit when the field is blank;
            // the text handed on is still empty.
            edit->setPlaceholderText(QStringLiteral("按环境类别"));
        } else if (info.input == CheckInput::DeflectionLimit) {
            edit->setPlaceholderText(QStringLiteral("按跨度 l0/200、l0/250、l0/300"));
        }
        checkForm->addRow(captionWithUnit(info.caption, info.unit), edit);
        checkEdits_[Index(info.input)] = edit;
    }
    layout->addWidget(checkGroup);
    // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(QStringLiteral("保存…"), QDialogButtonBox::AcceptRole);
    QPushButton* preview = buttons->addButton(QStringLiteral("预览…"), QDialogButtonBox::ActionRole);
    QPushButton* print = buttons->addButton(QStringLiteral("打印…"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    save->setDefault(true);
    // The buttons' own clicked signals are used and the box's accepted signal is left unconnected,
    // so an accept button cannot close the dialog before finishWith has checked the texts.
    connect(save, &QPushButton::clicked, this, [this] { finishWith(Save); });
    connect(preview, &QPushButton::clicked, this, [this] { finishWith(Preview); });
    connect(print, &QPushButton::clicked, this, [this] { finishWith(Print); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Searches the whole dialog, so it has to run after both groups have been filled; an edit
    // added later would be missed.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        keepOneLine(edit);
    }
}

SheetSettings SheetDialog::settings() const
{
    SheetSettings settings;
    for (std::size_t i = 0; i < TitleFieldCount; ++i) {
        // Dereferences a pointer for each index up to TitleFieldCount, so TitleFieldTable must
        // hold a row for each title field, or a slot would still be null here.
        settings.title[i] = titleEdits_[i]->text();
    }
    for (const CheckInputInfo& info : CheckInputTable) {
        settings.checks[Index(info.input)] = info.input == CheckInput::Environment
                                                 ? environmentBox_->currentText()
                                                 : checkEdits_[Index(info.input)]->text();
    }
    return settings;
}

// Closes the dialog with the choice as its result, provided the check texts can be read. Otherwise
// it reports the problem and leaves the dialog open with the typed texts intact.
void SheetDialog::finishWith(Choice choice)
{
    CheckTexts texts;
    const SheetSettings current = settings();
    for (const CheckInputInfo& info : CheckInputTable) {
        texts.Set(info.input, current.checks[Index(info.input)].toStdString());
    }
    // The parsed settings are thrown away; the call is made for the ProblemError it throws on a
    // text it cannot read. Title texts are not checked here.
    try {
        (void)ReadCheckSettings(texts);
    } catch (const ProblemError& error) {
        // The message quotes what was typed; a message box shows it as plain text.
        QMessageBox box(QMessageBox::Warning, windowTitle(), toQString(ChineseText(error.problem())), QMessageBox::Ok,
                        this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        // The problem may name no field, or a field of another kind than a check input; both give
        // null, and then the message is shown without moving the focus.
        const auto* input = error.problem().field ? std::get_if<CheckInput>(&*error.problem().field) : nullptr;
        // Also null for the environment class, which has no line edit.
        if (QLineEdit* edit = input != nullptr ? checkEdits_[Index(*input)] : nullptr) {
            // Selecting the whole text lets the user type the replacement at once.
            edit->setFocus();
            edit->selectAll();
        }
        return;
    }
    // The choices run from 1 to 3, which keeps them apart from QDialog::Rejected, 0, the result of
    // cancelling.
    done(choice);
}

}  // namespace srcbeam::ui
