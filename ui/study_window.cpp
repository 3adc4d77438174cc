/*
 * Lets the user vary one input, or the steel section as a whole, and shows the outcome at each
 * value as charts and a table. run() turns the fields of this window, the main window and the
 * crack window into a study, and a timer works through it in slices until finish() or
 * stopOnFixedInput() ends the run. The table model, the charts, copying and the exports all read
 * study_, and clearResults() drops it together with what is shown from it. The functions at the
 * end add the menu command that creates the window on first use.
 */
#include "ui/study_window.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "calc/design_checks.h"
#include "calc/materials.h"
#include "calc/problem_text.h"
#include "study/sweep_problem.h"
#include "study_charts/chart_export.h"
#include "study_charts/study_chart.h"
#include "table/study_table.h"
#include "ui/environment_box.h"
#include "ui/one_line_text.h"
#include "ui/shell.h"
#include "ui/study_table_model.h"
#include "ui/tab_separated_text.h"
#include "ui/table_export.h"
#include "ui/window_fields.h"

namespace srcbeam::ui {
namespace {

// The item of the input list that varies the steel section as a whole.
constexpr int SectionItem = -1;

// A slice of points short enough that the window answers between slices and
// the progress bar moves.
constexpr qint64 SliceMilliseconds = 30;
// The loop in runSlice() tests this limit between batches, so a slice can pass it: 62 full batches
// of 16 make 992 points, and one more makes 1008.
constexpr std::size_t SlicePoints = 1000;
// Tall enough for the axis titles and the legend of a chart at A4 width.
constexpr int ChartViewHeight = 420;
// The size the window opens at when the screen has room for it.
constexpr QSize PreferredSize(980, 760);
// The tabs keep room for a few table rows however small the window gets.
constexpr int SmallestTabsHeight = 120;

std::string toStd(const QString& text)
{
    return text.toStdString();
}

// Empty parts are kept, so with a semicolon as separator "400;;600" gives three values, the middle
// one empty, and an empty text gives one empty value. Judging such values is left to the study
// functions that take the list.
std::vector<std::string> splitList(const QString& text)
{
    std::vector<std::string> values;
    for (const QString& part : text.split(toQString(study::ListSeparator()))) {
        values.push_back(toStd(part.trimmed()));
    }
    return values;
}

// A point that stopped on an input the study does not vary: that input's
// text is the same at every point, so every point stops on it alike.
const study::StudyPoint* stoppedOnFixedInput(const study::Study& study)
{
    for (const study::StudyPoint& point : study.Points()) {
        const auto& input = point.outcome.error_input;
        // The first two tests guard the comparison: a point without a failing input, or with one
        // the base has no text for, is passed over and the study goes on.
        if (input && study.Base().Has(*input) &&
            study::PointInputs(study.Base(), study.Values(), point.value).Text(*input) == study.Base().Text(*input)) {
            return &point;
        }
    }
    return nullptr;
}

// True for a study without points as well, so finish() asks only after FirstSatisfied() has shown
// that there is a first point and that it passes.
bool everyPointSatisfied(const study::Study& study)
{
    return std::all_of(study.Points().begin(), study.Points().end(),
                       [](const study::StudyPoint& point) { return point.checks.verdict == Verdict::Satisfied; });
}

}  // namespace

// The crack window comes as a function, called each time one of its fields is read, so it need not
// exist before that. The call of variedInputChanged() at the end may already ask for it, if the
// first input in the list belongs to that window.
StudyWindow::StudyWindow(QWidget* mainWindow, std::function<QWidget*()> crackWindow)
    : QWidget(nullptr, Qt::Window), mainWindow_(mainWindow), crackWindow_(std::move(crackWindow))
{
    setObjectName(QStringLiteral("StudyWindow"));
    setWindowTitle(QStringLiteral("参数分析"));

    // Every layout gets its owner as it is created.
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);

    auto* rangeBox = new QGroupBox(QStringLiteral("变化的输入"), this);
    auto* range = new QGridLayout(rangeBox);
    inputBox_ = new QComboBox(rangeBox);
    inputBox_->setObjectName(QStringLiteral("variedInput"));
    for (const InputInfo& info : InputTable) {
        QString label = toQString(info.caption);
        if (!info.symbol.empty()) {
            label += QLatin1Char(' ') + toQString(info.symbol);
        }
        if (!info.unit.empty()) {
            label += QStringLiteral(" (") + toQString(info.unit) + QLatin1Char(')');
        }
        // The item's data carries the input itself, so variedInputChanged() and run() depend
        // neither on the order of the list nor on the labels. SectionItem is -1 to stay apart from
        // the inputs.
        inputBox_->addItem(label, static_cast<int>(info.input));
    }
    // The steel section as a whole, from the standard's table.
    inputBox_->addItem(QStringLiteral("型钢截面（GB/T 11263 热轧H型钢）"), SectionItem);
    fromEdit_ = new QLineEdit(rangeBox);
    toEdit_ = new QLineEdit(rangeBox);
    stepEdit_ = new QLineEdit(rangeBox);
    listEdit_ = new QLineEdit(rangeBox);
    fromEdit_->setObjectName(QStringLiteral("from"));
    toEdit_->setObjectName(QStringLiteral("to"));
    stepEdit_->setObjectName(QStringLiteral("step"));
    listEdit_->setObjectName(QStringLiteral("list"));
    range->addWidget(new QLabel(QStringLiteral("输入"), rangeBox), 0, 0);
    range->addWidget(inputBox_, 0, 1, 1, 5);
    range->addWidget(new QLabel(QStringLiteral("起点"), rangeBox), 1, 0);
    range->addWidget(fromEdit_, 1, 1);
    range->addWidget(new QLabel(QStringLiteral("终点"), rangeBox), 1, 2);
    range->addWidget(toEdit_, 1, 3);
    range->addWidget(new QLabel(QStringLiteral("步长"), rangeBox), 1, 4);
    range->addWidget(stepEdit_, 1, 5);
    // The separator follows the decimal separator, so the label says which.
    const QString separator = toQString(study::ListSeparator());
    range->addWidget(new QLabel(QStringLiteral("或取值列表（以“%1”分隔）").arg(separator), rangeBox), 2, 0);
    listEdit_->setPlaceholderText(QStringLiteral("如 400%1 500%1 600").arg(separator));
    range->addWidget(listEdit_, 2, 1, 1, 5);

    auto* checkBox = new QGroupBox(QStringLiteral("验算（可不填）"), this);
    // The group box owns its layout; the analyzer does not follow Qt's
    // parent ownership through the loop below.
    // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
    auto* checks = new QFormLayout(checkBox);
    for (const CheckInputInfo& info : CheckInputTable) {
        QString label = toQString(info.caption);
        if (!info.symbol.empty()) {
            label += QLatin1Char(' ') + toQString(info.symbol);
        }
        if (!info.unit.empty()) {
            label += QStringLiteral(" (") + toQString(info.unit) + QLatin1Char(')');
        }
        QWidget* field = nullptr;
        if (info.input == CheckInput::Environment) {
            environmentBox_ = newEnvironmentBox(toQString(info.defaultText), checkBox);
            field = environmentBox_;
            // The empty entry keeps the positions in step with the table. checkTexts() and
            // takeChecks() look a field up by Index(info.input), so the table has to list the
            // check inputs in that order, and both take a null entry to mean the environment box.
            checkEdits_.append(nullptr);
        } else {
            auto* edit = new QLineEdit(toQString(info.defaultText), checkBox);
            field = edit;
            checkEdits_.append(edit);
        }
        field->setObjectName(toQString(info.key));
        checks->addRow(label, field);
    }

    top->addWidget(rangeBox, 3);
    top->addWidget(checkBox, 2);
    // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

    runButton_ = new QPushButton(QStringLiteral("计算"), this);
    cancelButton_ = new QPushButton(QStringLiteral("取消"), this);
    copyButton_ = new QPushButton(QStringLiteral("复制表格"), this);
    copyButton_->setToolTip(QStringLiteral("以制表符分隔，可直接粘贴到电子表格；另附 CSV 格式"));
    tableButton_ = new QPushButton(QStringLiteral("导出表格…"), this);
    tableButton_->setObjectName(QStringLiteral("exportTable"));
    tableButton_->setToolTip(QStringLiteral("CSV 文件或 Excel 工作簿，与 srcbeam-calc --sweep（加 --xlsx）写的相同"));
    exportButton_ = new QPushButton(QStringLiteral("导出图表…"), this);
    runButton_->setObjectName(QStringLiteral("run"));
    cancelButton_->setEnabled(false);
    copyButton_->setEnabled(false);
    tableButton_->setEnabled(false);
    exportButton_->setEnabled(false);
    progress_ = new QProgressBar(this);
    progress_->setVisible(false);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    buttons->addWidget(runButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(progress_, 1);
    buttons->addStretch();
    buttons->addWidget(copyButton_);
    buttons->addWidget(tableButton_);
    buttons->addWidget(exportButton_);

    tabs_ = new QTabWidget(this);
    auto* scroll = new QScrollArea(tabs_);
    scroll->setWidgetResizable(true);
    auto* chartPage = new QWidget(scroll);
    chartLayout_ = new QVBoxLayout(chartPage);
    // This stretch stays the last item of the layout and keeps the charts at the top; showCharts()
    // inserts in front of it.
    chartLayout_->addStretch();
    scroll->setWidget(chartPage);
    tabs_->addTab(scroll, QStringLiteral("图表"));
    table_ = new QTableView(tabs_);
    model_ = new StudyTableModel(table_);
    table_->setModel(model_);
    // A number is read whole or not at all: no cell breaks it over lines,
    // and the columns are made as wide as their texts after each run.
    table_->setWordWrap(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setDefaultSectionSize(130);
    tabs_->addTab(table_, QStringLiteral("表格"));
    tabs_->setMinimumHeight(SmallestTabsHeight);

    layout->addWidget(status_);
    layout->addWidget(tabs_, 1);

    // Any size down to what the inputs need, which fits a small screen at
    // twice the usual scale. It opens as large as the screen allows, with
    // room for the window frame, in the middle of the main window's screen.
    setMinimumSize(minimumSizeHint());
    const QScreen* screen = mainWindow_->screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(QPoint(), PreferredSize);
    // On a screen with 1280 x 720 available the limit is 1152 x 576, so the window opens at 980 x
    // 576: the width is the preferred one and the height the screen's share.
    const QSize size = PreferredSize.boundedTo(QSize(available.width() * 9 / 10, available.height() * 4 / 5));
    // The minimum size wins over the screen's share, since a smaller window would cut off the
    // inputs.
    resize(size.expandedTo(minimumSize()));
    // Comes after resize(), because rect() has to have the final size for the window to end up
    // centred.
    move(available.center() - rect().center());

    slices_ = new QTimer(this);
    // With an interval of 0 the timer fires again as soon as the pending events are handled, so
    // clicks and repaints get their turn between two slices.
    slices_->setInterval(0);
    connect(slices_, &QTimer::timeout, this, &StudyWindow::runSlice);
    connect(runButton_, &QPushButton::clicked, this, &StudyWindow::run);
    connect(cancelButton_, &QPushButton::clicked, this, &StudyWindow::cancel);
    connect(copyButton_, &QPushButton::clicked, this, &StudyWindow::copyTable);
    connect(tableButton_, &QPushButton::clicked, this, &StudyWindow::exportTable);
    connect(exportButton_, &QPushButton::clicked, this, &StudyWindow::exportCharts);
    // Connected only after the list is filled: adding the first item already changes the current
    // index, at a time when the fields that variedInputChanged() writes to do not exist yet. The
    // direct call at the end of the constructor makes up for that first change.
    connect(inputBox_, &QComboBox::currentIndexChanged, this, &StudyWindow::variedInputChanged);
    // Reaches only the line edits that exist by now, so a new field has to be created above this
    // loop to be kept to one line and to start a run on Enter.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        keepOneLine(edit);
        // Enter in any field runs the study, as 计算 would.
        connect(edit, &QLineEdit::returnPressed, this, &StudyWindow::run);
    }
    variedInputChanged();
}

StudyWindow::~StudyWindow() = default;

// The timer is the only record of a run in progress: run() starts it, and finish() and
// stopOnFixedInput() stop it. There is no separate flag to keep in step.
bool StudyWindow::isRunning() const
{
    return slices_->isActive();
}

// Resets the range and list fields to a proposal for the input now chosen, so whatever was typed
// for the previous one is lost. A proposal in the list field makes the next run use the list,
// since run() looks at it before the range.
void StudyWindow::variedInputChanged()
{
    if (inputBox_->currentData().toInt() == SectionItem) {
        fromEdit_->clear();
        toEdit_->clear();
        stepEdit_->clear();
        fromEdit_->setPlaceholderText(QString());
        fromEdit_->setEnabled(false);
        toEdit_->setEnabled(false);
        stepEdit_->setEnabled(false);
        // A whole series to start with; designations may be listed too.
        listEdit_->setText(QStringLiteral("HN"));
        // Leaves before the cast below, because SectionItem is not a value of Input and has no
        // entry to describe.
        return;
    }
    const auto input = static_cast<Input>(inputBox_->currentData().toInt());
    const InputInfo& info = Describe(input);
    // The crack window is asked for only when the input belongs to it, so choosing an input of the
    // main window does not call the function.
    const QWidget* window = info.window == Window::Main ? mainWindow_ : crackWindow_();
    const QString current = fieldText(window, input);
    fromEdit_->clear();
    toEdit_->clear();
    stepEdit_->clear();
    listEdit_->clear();
    // The lists of the combo boxes are the natural ranges.
    if (info.kind == InputKind::ConcreteGrade) {
        fromEdit_->setText(toQString(ConcreteGrades.front().name));
        toEdit_->setText(toQString(ConcreteGrades.back().name));
        stepEdit_->setText(QStringLiteral("1"));
    } else if (input == Input::TopBarCount || input == Input::BottomBarCount) {
        fromEdit_->setText(QStringLiteral("2"));
        toEdit_->setText(QStringLiteral("6"));
        stepEdit_->setText(QStringLiteral("1"));
    } else if (info.kind == InputKind::SteelGrade) {
        // Joined with the same separator that splitList() cuts at, so the proposal reads back as
        // two grades.
        listEdit_->setText(toQString(SteelGrades[0]) + toQString(study::ListSeparator()) + toQString(SteelGrades[1]));
    }
    const bool range = study::CanVaryAsRange(input);
    fromEdit_->setEnabled(range);
    toEdit_->setEnabled(range);
    stepEdit_->setEnabled(range);
    // Only a hint in the empty field: run() reads text(), so the current value shown here never
    // becomes the start of a range unless it is typed.
    fromEdit_->setPlaceholderText(current.isEmpty() ? QString() : QStringLiteral("当前值 ") + current);
}

// Collects the texts of all inputs as they stand when a run starts. The study is built from this
// collection, so editing a field while the slices run does not change the points still to come.
InputTexts StudyWindow::windowTexts() const
{
    InputTexts texts;
    for (const InputInfo& info : InputTable) {
        const QString text = fieldText(info.window == Window::Main ? mainWindow_ : crackWindow_(), info.input);
        // An empty load field is a load not given, so the serviceability
        // run follows only when the crack window has been filled in.
        if (!(IsLoad(info.input) && text.isEmpty())) {
            texts.Set(info.input, toStd(text));
        }
    }
    // The main window takes the concrete grade by its list position, which
    // can differ from the text shown ("c30" typed selects C30).
    for (const auto* box : mainWindow_->findChildren<QComboBox*>(toQString(Describe(Input::ConcreteGrade).control))) {
        // findChildren() also descends into windows that have the main window as parent, so a box
        // of the same name there has to be left out.
        if (box->window() == mainWindow_) {
            const int position = box->currentIndex();
            const bool listed = position >= 0 && static_cast<std::size_t>(position) < ConcreteGrades.size();
            // Replaces the text the loop above has set, and so has to follow it. A position
            // outside the list is passed on as a number: with nothing selected the text becomes
            // "-1", not the text shown in the box.
            texts.Set(Input::ConcreteGrade, listed
                                                ? std::string(ConcreteGrades[static_cast<std::size_t>(position)].name)
                                                : std::to_string(position));
        }
    }
    return texts;
}

// Reads the fields, builds the study and starts the timer, then returns before the first point is
// calculated. The outcome comes later, with finished(). Texts that cannot be read end the attempt
// with a message in the status line, and then finished() is not emitted.
void StudyWindow::run()
{
    // The disabled button does not cover this case, since Enter in a field calls run() too. A
    // second start would throw away the study the slices are working on.
    if (isRunning()) {
        return;
    }
    const auto input = static_cast<Input>(inputBox_->currentData().toInt());
    std::shared_ptr<study::Study> next;
    try {
        study::Sweep sweep;
        // The steel section is tested first because it has no Input of its own and takes its
        // values from the list field alone. For the other items a list that is not blank takes
        // precedence, and the range fields are then ignored even when filled in.
        if (inputBox_->currentData().toInt() == SectionItem) {
            sweep = study::MakeSectionList(splitList(listEdit_->text()));
        } else if (listEdit_->text().trimmed().isEmpty()) {
            sweep = study::MakeRange(input, toStd(fromEdit_->text().trimmed()), toStd(toEdit_->text().trimmed()),
                                     toStd(stepEdit_->text().trimmed()));
        } else {
            sweep = study::MakeList(input, splitList(listEdit_->text()));
        }
        // Kept in a local until everything that can throw is done, so study_ never holds a study
        // that failed to build.
        next = std::make_shared<study::Study>(windowTexts(), ReadCheckSettings(checkTexts()), std::move(sweep));
    } catch (const study::SweepError& error) {
        clearResults();
        status_->setText(toQString(ChineseText(error.problem())));
        return;
    } catch (const ProblemError& error) {
        clearResults();
        status_->setText(toQString(std::string(CheckTextsProblemLead) + ChineseText(error.problem())));
        return;
    }
    // The old study goes before the new one is stored, so the table is empty and copying and
    // exporting stay disabled while the slices run.
    clearResults();
    study_ = std::move(next);
    progress_->setRange(0, static_cast<int>(study_->Values().values.size()));
    progress_->setValue(0);
    progress_->setVisible(true);
    runButton_->setEnabled(false);
    cancelButton_->setEnabled(true);
    status_->setText(QStringLiteral("正在计算…"));
    slices_->start();
}

CheckTexts StudyWindow::checkTexts() const
{
    CheckTexts texts;
    for (const CheckInputInfo& info : CheckInputTable) {
        const QLineEdit* edit = checkEdits_[static_cast<qsizetype>(Index(info.input))];
        texts.Set(info.input, toStd(edit != nullptr ? edit->text() : environmentBox_->currentText()));
    }
    return texts;
}

// Takes the study away from the model as well, since the model shares its ownership and would go
// on showing the old rows. The timer must not be running here or must be stopped first: runSlice()
// uses study_ without testing it.
void StudyWindow::clearResults()
{
    study_.reset();
    model_->setStudy(nullptr);
    // Deleting a view also takes it out of the layout, and its chart goes with it. The list has to
    // be cleared next, or the following call would delete the same views again.
    qDeleteAll(chartViews_);
    chartViews_.clear();
    copyButton_->setEnabled(false);
    tableButton_->setEnabled(false);
    exportButton_->setEnabled(false);
}

// Runs one slice of the study. When it neither stops on a fixed input nor reaches the end, it
// simply returns, and the still active timer calls it again. The clock is read between batches
// only, so one slow batch can make a slice longer than SliceMilliseconds.
void StudyWindow::runSlice()
{
    QElapsedTimer clock;
    clock.start();
    std::size_t ran = 0;
    while (!study_->Finished() && ran < SlicePoints && clock.elapsed() < SliceMilliseconds) {
        ran += study_->RunNext(16);
    }
    progress_->setValue(static_cast<int>(study_->Points().size()));
    // Comes before the test for the end, so a study that finishes in the same slice still reports
    // the input to blame instead of showing a table and charts.
    if (const study::StudyPoint* stopped = stoppedOnFixedInput(*study_)) {
        stopOnFixedInput(*stopped);
        return;
    }
    if (study_->Finished()) {
        finish(false);
    }
}

// The timer and this slot run on the same thread, so a cancel always falls between two slices and
// the points calculated so far are complete. finish() shows them like those of a full run.
void StudyWindow::cancel()
{
    if (isRunning()) {
        finish(true);
    }
}

// Ends the run without results. The reference points into study_, so everything needed from it is
// copied before clearResults() destroys the study; the point must not be used after that.
void StudyWindow::stopOnFixedInput(const study::StudyPoint& point)
{
    slices_->stop();
    progress_->setVisible(false);
    runButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    // The caller passes only what stoppedOnFixedInput() returned, and such a point has its
    // error_input set.
    const Input input = *point.outcome.error_input;
    const QString window =
        Describe(input).window == Window::Main ? QStringLiteral("主窗口") : QStringLiteral("裂缝、挠度窗口");
    // Read before the results are cleared: the point belongs to the study.
    const QString error = toQString(point.outcome.error.value_or(std::string()));
    clearResults();
    status_->setText(QStringLiteral("未能分析：%1的“%2”使每个取值的计算都中止%3")
                         .arg(window, toQString(Describe(input).caption).trimmed(),
                              error.isEmpty() ? QStringLiteral("。") : QStringLiteral("：") + error));
    emit finished();
}

// Ends a run that went to its end or was cancelled: puts the buttons back, words the status line,
// and hands the study to the table and the charts. A cancelled run keeps its points, so 40 of 100
// can be read, copied and exported like a full table.
void StudyWindow::finish(bool canceled)
{
    slices_->stop();
    progress_->setVisible(false);
    runButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    const std::size_t done = study_->Points().size();
    const std::size_t total = study_->Values().values.size();
    QString status = canceled ? QStringLiteral("已取消：计算了 %1 / %2 个点").arg(done).arg(total)
                              : QStringLiteral("计算了 %1 个点").arg(done);
    const bool sections = study_->Values().sections;
    // An empty FirstSatisfied() does not equal 0, so this branch needs a first point that passes.
    // Sections are left to the next branch, as they are a list of shapes with no start to look
    // below.
    if (!sections && !canceled && study_->FirstSatisfied() == std::size_t{0}) {
        // The first value passes: the smallest passing value may lie below
        // the range, so none is named.
        status += everyPointSatisfied(*study_)
                      ? QStringLiteral("；范围内各值均满足（起点以下未计算）")
                      : QStringLiteral("；起点 %1 即满足（起点以下未计算），但范围内并非各值均满足")
                            .arg(toQString(study::PassingValueText(*study_)));
    } else if (study_->FirstSatisfied()) {
        status += (sections ? QStringLiteral("；最轻的满足截面 ") : QStringLiteral("；最小满足值 ")) +
                  toQString(study::PassingValueText(*study_));
        if (const auto governing = study::GoverningCheck(*study_)) {
            status += QStringLiteral("（") + toQString(Describe(*governing).caption) + QStringLiteral("控制）");
        }
    } else if (study_->HasChecks() && done > 0) {
        // Reached only with at least one point, so a run cancelled before its first point does not
        // claim that nothing passes.
        status += sections ? QStringLiteral("；没有满足全部验算的截面") : QStringLiteral("；没有满足全部验算的取值");
    }
    status += toQString(study::StudyNotes(*study_));
    status_->setText(status);
    // The model reads the points in place and tells its views of a change only by a reset. It
    // therefore gets the study after the last slice; handed over earlier, the rows would grow
    // without the view being told, and the ratio columns would be missing because no point existed
    // yet.
    model_->setStudy(study_);
    table_->resizeColumnsToContents();
    showCharts();
    // A run cancelled at once leaves a study without points, which offers nothing to copy or
    // export.
    copyButton_->setEnabled(done > 0);
    tableButton_->setEnabled(done > 0);
    exportButton_->setEnabled(done > 0);
    emit finished();
}

void StudyWindow::showCharts()
{
    qDeleteAll(chartViews_);
    chartViews_.clear();
    if (study_->Points().empty()) {
        return;
    }
    for (const Result result : study_->Results()) {
        // The view takes over the chart given to it, hence the release(), and the layout below
        // gives the view its parent. chartViews_ only remembers the views so that they can be
        // replaced.
        auto* view = new QChartView(charts::createStudyChart(*study_, result).release());
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumHeight(ChartViewHeight);
        // The last item is the stretch, so count() - 1 is the place just before it. The first
        // chart goes to 0, the second to 1, and the charts keep the order of the results.
        chartLayout_->insertWidget(chartLayout_->count() - 1, view);
        chartViews_.append(view);
    }
}

void StudyWindow::copyTable()
{
    if (!study_) {
        return;
    }
    std::string csv;
    // The writer hands its bytes to the lambda, which gathers them in csv. csv has to outlive the
    // writer, and it is read only after Finish().
    table::CsvWriter writer([&csv](std::string_view bytes) { csv += bytes; });
    (void)table::WriteStudyTable(*study_, writer);
    writer.Finish();
    // A spreadsheet pastes plain text split at tabs into cells; the CSV
    // rides along for programs that ask for it by type.
    auto* copied = new QMimeData;
    copied->setText(tabSeparatedStudyTable(*study_));
    copied->setData(QStringLiteral("text/csv"), QByteArray::fromStdString(csv));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(copied);
    status_->setText(QStringLiteral("表格已复制（以制表符分隔，可粘贴到电子表格）"));
}

void StudyWindow::exportTable()
{
    if (!study_) {
        return;
    }
    // The ui:: is needed: inside this method the plain name finds the member of the same name,
    // which takes no arguments. An empty answer leaves the status line as it was.
    const QString said = ui::exportTable(this, QStringLiteral("参数分析"), [this](table::RowWriter& writer) {
        (void)table::WriteStudyTable(*study_, writer);
    });
    if (!said.isEmpty()) {
        status_->setText(said);
    }
}

// Writes one file for each result, with names derived from the one path chosen in the dialog. The
// charts are built anew from study_, so the views on screen are not touched; they are only tested
// to see whether there is anything to export.
void StudyWindow::exportCharts()
{
    if (!study_ || chartViews_.isEmpty()) {
        return;
    }
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出图表"), QStringLiteral("参数分析.svg"),
                                                QStringLiteral("SVG 图 (*.svg);;PNG 图 (*.png)"));
    if (path.isEmpty()) {
        return;
    }
    // A name typed without a picture's suffix is written as SVG, the first
    // choice of the dialog.
    if (const QString suffix = QFileInfo(path).suffix().toLower();
        suffix != QStringLiteral("svg") && suffix != QStringLiteral("png")) {
        path += QStringLiteral(".svg");
    }
    QStringList written;
    for (const Result result : study_->Results()) {
        // A fresh chart at the export size, so the file does not depend on
        // the size of the window.
        const auto chart = charts::createStudyChart(*study_, result);
        const QString file = charts::chartFileName(path, result);
        // A text returned by saveChart() means the file was not written. The export stops at the
        // first such file: those written before it stay on disk, and the status line keeps its old
        // text.
        if (!charts::saveChart(*chart, file, charts::ChartSize).isEmpty()) {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("参数分析"),
                            QStringLiteral("无法写入图表文件 %1。").arg(QDir::toNativeSeparators(file)),
                            QMessageBox::Ok, this);
            // The message contains a path, and plain text keeps characters such as < and & in it
            // from being read as markup.
            box.setTextFormat(Qt::PlainText);
            box.exec();
            return;
        }
        written.append(file);
    }
    status_->setText(QStringLiteral("已导出 ") + written.join(QStringLiteral("、")));
}

// Fills in the check fields from texts given elsewhere. An input that is not given keeps what its
// field shows, and an environment that cannot be parsed leaves the box's choice unchanged. No run
// is started.
void StudyWindow::takeChecks(const CheckTexts& checks)
{
    for (const CheckInputInfo& info : CheckInputTable) {
        const auto& text = checks.Given(info.input);
        if (!text) {
            continue;
        }
        if (QLineEdit* edit = checkEdits_[static_cast<qsizetype>(Index(info.input))]) {
            edit->setText(toQString(*text));
        } else if (const auto environment = ParseEnvironment(*text)) {
            environmentBox_->setCurrentText(toQString(EnvironmentName(*environment)));
        }
    }
}

// For a crack window that already exists: wraps the pointer in a function that returns it each
// time. The pointer is not owned, so the window has to live as long as the study window may read
// its fields.
void installStudyWindow(WindowShell& shell, QWidget* mainWindow, QWidget* crackWindow)
{
    installStudyWindow(shell, mainWindow, [crackWindow] { return crackWindow; });
}

// Adds the command that opens the study window, which is created when the command is first used.
// The shell is captured by reference and has to exist whenever the command is triggered; the
// connection itself ends with the main window.
void installStudyWindow(WindowShell& shell, QWidget* mainWindow, std::function<QWidget*()> crackWindow)
{
    auto* action = new QAction(QStringLiteral("参数分析…"), mainWindow);
    action->setObjectName(QStringLiteral("studyAction"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    QObject::connect(action, &QAction::triggered, mainWindow,
                     [&shell, mainWindow, crackWindow = std::move(crackWindow)] {
                         StudyWindow* window = findStudyWindow(shell);
                         if (window == nullptr) {
                             // crackWindow is copied, not moved, so the command can create a
                             // window again if the shell no longer lists one.
                             auto created = std::make_unique<StudyWindow>(mainWindow, crackWindow);
                             window = created.get();
                             shell.adoptSecondaryWindow(std::move(created));
                         }
                         bringToFront(window);
                     });
    shell.addMenuGroup({action});
}

// Finds the window by its type among those the shell lists, and returns null until the command has
// been used. That null is what makes the command create one, so repeated use brings the same
// window forward with its inputs and results.
StudyWindow* findStudyWindow(const WindowShell& shell)
{
    for (QWidget* window : shell.secondaryWindows()) {
        if (auto* study = qobject_cast<StudyWindow*>(window)) {
            return study;
        }
    }
    return nullptr;
}

}  // namespace srcbeam::ui
