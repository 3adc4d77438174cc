#include "ui/beam_file_actions.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QUrl>

#include "beamfile/beam_file_problem.h"
#include "beamfile/section_key.h"
#include "calc/decimal_separator.h"
#include "calc/design_checks.h"
#include "calc/problem.h"
#include "calc/problem_text.h"
#include "ui/error_box.h"
#include "ui/session.h"
#include "ui/shell.h"
#include "ui/window_fields.h"

namespace srcbeam::ui {
namespace {

constexpr int RecentFileCount = 8;
// Long enough to read the file name, short enough not to be in the way.
constexpr int SavedConfirmationMs = 2500;
const char* const RecentFilesKey = "recentFiles";
const char* const FileFilter = "型钢混凝土梁 (*.srcbeam);;所有文件 (*)";

QSettings settings()
{
    return QSettings(QStringLiteral("srcbeam"), QStringLiteral("srcbeam"));
}

std::string toStdString(const QString& text)
{
    return text.toStdString();
}

// The one local file a drag brings, or none.
QString droppedFile(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile()) {
        return {};
    }
    return data->urls().front().toLocalFile();
}

QString displayPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QWidget* dialogParent(const Session& session)
{
    return QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : session.mainWindow();
}

// Qt's own file dialog opens with fixed, narrow columns: size, type and date
// are cut to "488…tes". The details columns take the width of what they show
// and the name the rest, in a dialog that still fits a 1366 × 768 screen. A
// native dialog has neither the view nor the problem.
void sizeFileDialog(QFileDialog& dialog)
{
    dialog.resize(dialog.sizeHint().expandedTo(QSize(860, 520)));
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column) {
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
    }
}

// The environment class is a list in the windows, which cannot show a class
// that does not exist: such a file would open as class 一 without a word.
// It is refused as the command refuses it. Other check texts open as they
// stand and are explained where they are used.
void requireListedEnvironment(const beamfile::BeamFile& file, const std::string& fileName)
{
    CheckTexts environment;
    if (const auto& text = file.check.Given(CheckInput::Environment)) {
        environment.Set(CheckInput::Environment, *text);
    }
    try {
        (void)ReadCheckSettings(environment);
    } catch (const ProblemError& error) {
        Problem problem = error.problem();
        problem.file = fileName;
        problem.first_line = problem.last_line = beamfile::LineOf(file, "check", Describe(CheckInput::Environment).key);
        throw ProblemError(std::move(problem));
    }
}

}  // namespace

BeamFileActions::BeamFileActions(WindowShell& shell, Session& session)
    : QObject(session.mainWindow()), session_(session), recentMenu_(std::make_unique<QMenu>())
{
    // Names the file the inputs belong to; updated as the menu opens.
    currentFileAction_ = new QAction(this);
    currentFileAction_->setObjectName(QStringLiteral("currentFileAction"));
    currentFileAction_->setEnabled(false);
    describeCurrentFile();

    auto* openAction = new QAction(QStringLiteral("打开…"), this);
    openAction->setShortcut(QKeySequence::Open);
    connect(openAction, &QAction::triggered, this, &BeamFileActions::open);

    auto* saveAction = new QAction(QStringLiteral("保存"), this);
    saveAction->setShortcut(QKeySequence::Save);
    connect(saveAction, &QAction::triggered, this, &BeamFileActions::save);

    auto* saveAsAction = new QAction(QStringLiteral("另存为…"), this);
    saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveAsAction, &QAction::triggered, this, &BeamFileActions::saveAs);

    auto* recentAction = new QAction(QStringLiteral("最近的文件"), this);
    recentAction->setMenu(recentMenu_.get());
    connect(recentMenu_.get(), &QMenu::aboutToShow, this, &BeamFileActions::rebuildRecentMenu);
    rebuildRecentMenu();

    shell.addMenuGroup({currentFileAction_, openAction, saveAction, saveAsAction, recentAction});

    // Edit boxes take dropped text themselves, so a file dropped anywhere on
    // the windows is caught before it reaches them.
    session_.mainWindow()->setAcceptDrops(true);
    session_.whenCrackWindowBuilt([](QWidget& crackWindow) { crackWindow.setAcceptDrops(true); });
    qApp->installEventFilter(this);
}

BeamFileActions::~BeamFileActions() = default;

bool BeamFileActions::openFile(const QString& path)
{
    beamfile::BeamFile file;
    try {
        file = beamfile::ReadBeamFile(toStdString(displayPath(path)), beamfile::Accept::RegularFileOnly);
        beamfile::ConvertToSeparator(file, DecimalSeparator());
        beamfile::ExpandSection(file, toStdString(displayPath(path)));
        requireListedEnvironment(file, toStdString(displayPath(path)));
    } catch (const beamfile::BeamFileError& error) {
        showErrorBox(toQString(ChineseText(error.problem())));
        return false;
    } catch (const ProblemError& error) {
        showErrorBox(toQString(ChineseText(error.problem())));
        return false;
    }
    session_.load(file, path);
    remember(session_.currentFile());
    return true;
}

bool BeamFileActions::saveFile(const QString& path)
{
    try {
        beamfile::WriteBeamFile(toStdString(displayPath(path)), session_.contents());
    } catch (const beamfile::BeamFileError& error) {
        showErrorBox(toQString(ChineseText(error.problem())));
        return false;
    }
    session_.saved(path);
    remember(session_.currentFile());
    confirmSaved(session_.currentFile());
    return true;
}

bool BeamFileActions::mayReplaceInputs()
{
    if (!session_.differsFromFile()) {
        return true;
    }
    const QString name = currentFile().isEmpty() ? QStringLiteral("窗口中的输入") : QFileInfo(currentFile()).fileName();
    QMessageBox box(QMessageBox::Question, QStringLiteral("打开"),
                    QStringLiteral("%1有未保存的修改。打开其他文件前先保存吗？").arg(name), QMessageBox::NoButton,
                    dialogParent(session_));
    box.setTextFormat(Qt::PlainText);
    QPushButton* saveButton = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton* discardButton = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
    box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(saveButton);
    box.exec();
    if (box.clickedButton() == discardButton) {
        return true;
    }
    if (box.clickedButton() == saveButton) {
        save();
        return !session_.differsFromFile();
    }
    return false;
}

bool BeamFileActions::replaceWithFile(const QString& path)
{
    return mayReplaceInputs() && openFile(path);
}

void BeamFileActions::openCommandLineFiles(const QStringList& paths)
{
    if (paths.isEmpty()) {
        return;
    }
    if (paths.size() > 1) {
        QStringList others;
        for (const QString& path : paths.mid(1)) {
            others << displayPath(path);
        }
        showErrorBox(QStringLiteral("srcbeam 一次只打开一个梁文件；打开了 %1，没有打开 %2")
                         .arg(displayPath(paths.front()), others.join(QStringLiteral("、"))));
    }
    openFile(paths.front());
}

void BeamFileActions::describeCurrentFile()
{
    const bool changed = session_.differsFromFile();
    QString text;
    if (currentFile().isEmpty()) {
        text = changed ? QStringLiteral("当前：新的梁（未保存）") : QStringLiteral("当前：新的梁");
    } else {
        QString name = QFileInfo(currentFile()).fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        text = QStringLiteral("当前：%1%2").arg(name, changed ? QStringLiteral("（已修改）") : QString());
    }
    currentFileAction_->setText(text);
    currentFileAction_->setToolTip(currentFile().isEmpty() ? QString() : displayPath(currentFile()));
}

void BeamFileActions::confirmSaved(const QString& path)
{
    // A passing note at the foot of the window the user saved from: Ctrl+S
    // otherwise shows nothing at all.
    QWidget* window = dialogParent(session_);
    if (window == nullptr || !window->isVisible()) {
        return;
    }
    QToolTip::showText(window->mapToGlobal(QPoint(8, window->height() - 32)),
                       QStringLiteral("已保存：%1").arg(displayPath(path)), window, QRect(), SavedConfirmationMs);
}

QString BeamFileActions::currentFile() const
{
    return session_.currentFile();
}

void BeamFileActions::open()
{
    if (!mayReplaceInputs()) {
        return;
    }
    QFileDialog dialog(dialogParent(session_), QStringLiteral("打开"), QFileInfo(currentFile()).path(),
                       QString::fromUtf8(FileFilter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    sizeFileDialog(dialog);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        openFile(dialog.selectedFiles().front());
    }
}

void BeamFileActions::save()
{
    if (currentFile().isEmpty()) {
        saveAs();
    } else {
        saveFile(currentFile());
    }
}

void BeamFileActions::saveAs()
{
    // A new beam is offered a name: its member's from the title block, or
    // the program's caption.
    QString proposed = currentFile();
    if (proposed.isEmpty()) {
        QString name = toQString(session_.title.Text(TitleField::Member)).trimmed();
        name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
        proposed = QDir::home().filePath((name.isEmpty() ? QStringLiteral("型钢混凝土梁") : name) +
                                         QString::fromUtf8(beamfile::FileSuffix.data(), beamfile::FileSuffix.size()));
    }
    QFileDialog dialog(dialogParent(session_), QStringLiteral("另存为"), proposed, QString::fromUtf8(FileFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("srcbeam"));
    sizeFileDialog(dialog);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        saveFile(dialog.selectedFiles().front());
    }
}

QStringList BeamFileActions::recentFiles() const
{
    return settings().value(QLatin1String(RecentFilesKey)).toStringList();
}

void BeamFileActions::remember(const QString& path)
{
    QStringList files = recentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > RecentFileCount) {
        files.removeLast();
    }
    settings().setValue(QLatin1String(RecentFilesKey), files);
}

void BeamFileActions::rebuildRecentMenu()
{
    recentMenu_->clear();
    const QStringList files = recentFiles();
    int number = 0;
    for (const QString& path : files) {
        ++number;
        // The file name is enough to pick; the whole path shows as a tip. An
        // "&" in the name is shown, not taken for a mnemonic.
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(number).arg(name));
        action->setToolTip(displayPath(path));
        action->setStatusTip(displayPath(path));
        connect(action, &QAction::triggered, this, [this, path] {
            if (!mayReplaceInputs()) {
                return;
            }
            // A file that has gone leaves the list once it has been reported.
            if (!openFile(path) && !QFileInfo::exists(path)) {
                QStringList remaining = recentFiles();
                remaining.removeAll(path);
                settings().setValue(QLatin1String(RecentFilesKey), remaining);
            }
        });
    }
    recentMenu_->setToolTipsVisible(true);
    if (files.isEmpty()) {
        recentMenu_->addAction(QStringLiteral("（无）"))->setEnabled(false);
    } else {
        recentMenu_->addSeparator();
        connect(recentMenu_->addAction(QStringLiteral("清除列表")), &QAction::triggered, this,
                [] { settings().remove(QLatin1String(RecentFilesKey)); });
    }
}

bool BeamFileActions::isOurWindow(QObject* object) const
{
    auto* widget = qobject_cast<QWidget*>(object);
    return widget != nullptr &&
           (widget->window() == session_.mainWindow() || widget->window() == session_.builtCrackWindow());
}

bool BeamFileActions::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type == QEvent::ContextMenu && isOurWindow(watched)) {
        describeCurrentFile();
    }
    if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) && isOurWindow(watched)) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = droppedFile(drop->mimeData());
        if (!path.isEmpty()) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            if (type == QEvent::Drop) {
                // Not inside the drop: the message box of a broken file
                // must not run while the drag source waits.
                QTimer::singleShot(0, this, [this, path] { replaceWithFile(path); });
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The main window owns the actions, and the event loop the queued call.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
void installBeamFileActions(WindowShell& shell, Session& session)
{
    auto* actions = new BeamFileActions(shell, session);
    const QStringList files = QCoreApplication::arguments().mid(1);
    if (!files.isEmpty()) {
        // Once the windows are up, so a message box about the file has them
        // behind it.
        QTimer::singleShot(0, actions, [actions, files] { actions->openCommandLineFiles(files); });
    }
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

}  // namespace srcbeam::ui
