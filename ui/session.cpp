/*
 * Ties the two windows' input fields, the check and title texts and the recorded runs together as
 * one beam. The input texts live in the windows; they are copied into a BeamFile when a snapshot
 * is needed, and two snapshots are compared to detect unsaved changes. The crack window may be
 * built late, so some paths read around it while others build it on demand. attachWindows must
 * come first, since the reading and loading paths need the main window.
 */
#include "ui/session.h"

#include <QComboBox>
#include <QFileInfo>
#include <QWidget>
#include <utility>

#include "calc/changed_inputs.h"
#include "calc/decimal_separator.h"
#include "ui/window_fields.h"

namespace srcbeam::ui {
namespace {

// Compares text by text, so 1 and 1.0 count as different. A check that was not given equals an
// empty one, and a change of the decimal separator alone is a difference.
bool sameTexts(const beamfile::BeamFile& a, const beamfile::BeamFile& b)
{
    for (const InputInfo& info : InputTable) {
        if (a.inputs.Text(info.input) != b.inputs.Text(info.input)) {
            return false;
        }
    }
    for (const CheckInputInfo& info : CheckInputTable) {
        if (a.check.Given(info.input).value_or("") != b.check.Given(info.input).value_or("")) {
            return false;
        }
    }
    for (const TitleFieldInfo& info : TitleFieldTable) {
        if (a.title.Text(info.field) != b.title.Text(info.field)) {
            return false;
        }
    }
    return a.decimalSeparator == b.decimalSeparator;
}

}  // namespace

void Session::attachWindows(QWidget* mainWindow, QWidget* crackWindow)
{
    mainWindow_ = mainWindow;
    crackWindow_ = crackWindow;
    buildCrackWindow_ = nullptr;
    if (mainWindow_ != nullptr) {
        // The baseline for differsFromFile until a file is loaded or saved. It needs the main
        // window's fields, so it is skipped when that window is null.
        startContents_ = startContents();
    }
}

void Session::attachWindows(QWidget* mainWindow, std::function<QWidget*()> buildCrackWindow)
{
    mainWindow_ = mainWindow;
    // Cleared before the snapshot below, so that the crack window's inputs are recorded as empty
    // instead of being read from an earlier window.
    crackWindow_ = nullptr;
    buildCrackWindow_ = std::move(buildCrackWindow);
    if (mainWindow_ != nullptr) {
        startContents_ = startContents();
    }
}

QWidget* Session::crackWindow() const
{
    if (crackWindow_ == nullptr && buildCrackWindow_) {
        crackWindow_ = buildCrackWindow_();
        // crackWindow_ is already set here, so a callback that asks for crackWindow() gets this
        // window and does not start a second build. The callbacks stay in the list and run again
        // if another builder is attached and used.
        for (const auto& whenBuilt : crackWindowBuilt_) {
            whenBuilt(*crackWindow_);
        }
    }
    return crackWindow_;
}

void Session::whenCrackWindowBuilt(const std::function<void(QWidget&)>& whenBuilt)
{
    if (crackWindow_ != nullptr) {
        whenBuilt(*crackWindow_);
    } else {
        crackWindowBuilt_.push_back(whenBuilt);
    }
}

QWidget* Session::windowOf(Input input) const
{
    // An input outside the main window builds the crack window here; inputText avoids that by
    // testing crackWindow_ first.
    return Describe(input).window == Window::Main ? mainWindow_ : crackWindow();
}

QString Session::inputText(Input input) const
{
    if (Describe(input).window != Window::Main && crackWindow_ == nullptr) {
        return {};
    }
    return fieldText(windowOf(input), input);
}

beamfile::BeamFile Session::startContents() const
{
    beamfile::BeamFile file;
    file.decimalSeparator = std::string(DecimalSeparator());
    for (const InputInfo& info : InputTable) {
        file.inputs.Set(info.input, inputText(info.input).toStdString());
    }
    file.check = checks;
    file.title = title;
    return file;
}

beamfile::BeamFile Session::contents() const
{
    // Differs from startContents in reading through windowOf, which builds the crack window, so
    // the texts come from real fields.
    beamfile::BeamFile file;
    file.decimalSeparator = std::string(DecimalSeparator());
    for (const InputInfo& info : InputTable) {
        file.inputs.Set(info.input, fieldText(windowOf(info.input), info.input).toStdString());
    }
    file.check = checks;
    file.title = title;
    return file;
}

void Session::load(const beamfile::BeamFile& file, const QString& path)
{
    // Filling the crack window's fields also builds that window if it is not there yet.
    for (const InputInfo& info : InputTable) {
        setFieldText(windowOf(info.input), info.input, toQString(file.inputs.Text(info.input)));
    }
    // Results of the beam that was there before would read as this one's.
    for (const ResultInfo& info : ResultTable) {
        setResultText(info.window == Window::Main ? mainWindow_ : crackWindow(), info.result, QString());
    }
    checks = file.check;
    title = file.title;
    // Comes last because saved() takes its snapshot from the fields and texts just filled. If a
    // field alters a text it is given, the altered text becomes the baseline and does not count as
    // a change by the user.
    saved(path);
}

void Session::saved(const QString& path)
{
    // Made absolute so that a later change of the working directory does not redirect the next
    // save.
    currentFile_ = QFileInfo(path).absoluteFilePath();
    fileContents_ = contents();
}

bool Session::differsFromFile() const
{
    // The current side is read with startContents(), not contents(), so that asking the question
    // does not build the crack window.
    return !sameTexts(fileContents_ ? *fileContents_ : startContents_, startContents());
}

std::vector<Input> Session::changedSinceRuns() const
{
    // The windows' fields as they stand, the concrete grade by its list position.
    class WindowTexts final : public InputSource {
    public:
        // A local class of a member function has that function's access rights, which lets it use
        // the private windowOf and mainWindow_.
        explicit WindowTexts(const Session& session) : session_(session) {}
        [[nodiscard]] std::string Text(Input input) const override
        {
            return fieldText(session_.windowOf(input), input).toStdString();
        }
        [[nodiscard]] std::int32_t ConcreteGradePosition() const override
        {
            const auto* box =
                session_.mainWindow_->findChild<QComboBox*>(toQString(Describe(Input::ConcreteGrade).control));
            // -1 is also what QComboBox reports when nothing is selected, so a missing list and an
            // empty choice look the same to the comparison.
            return box != nullptr ? box->currentIndex() : -1;
        }

    private:
        const Session& session_;
    };
    return ChangedSinceRuns(runs, WindowTexts(*this));
}

}  // namespace srcbeam::ui
