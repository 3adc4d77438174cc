/*
 * Searches combinations of beam inputs for the cheapest candidates that pass the checks, and fills
 * the main and crack windows with the one the user picks. run reads and validates the fields,
 * builds space_ and starts a timer. Each timeout lets runSlice work through the next candidate
 * indexes on the window's own thread, until finish ranks them into rows_ and fills the table and
 * chart. space_, tally_, chart_, next_ and rows_ belong to one search and are reset together by
 * clearResults. Table row r shows rows_[r], and choose and the exports rely on that. The check
 * texts are exchanged with the rest of the program through session_.checks.
 */
#include "ui/design_window.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <utility>

#include "calc/beam_case.h"
#include "calc/decimal_separator.h"
#include "calc/problem_text.h"
#include "sections/designation.h"
#include "sections/section_inputs.h"
#include "study/design_chart.h"
#include "study/design_fields.h"
#include "study/design_text.h"
#include "table/csv_writer.h"
#include "table/design_table.h"
#include "ui/environment_box.h"
#include "ui/one_line_text.h"
#include "ui/session.h"
#include "ui/shell.h"
#include "ui/table_export.h"
#include "ui/window_fields.h"

namespace srcbeam::ui {
namespace {

const QString Title = QStringLiteral("选型设计");

// Candidates run between two looks at the clock: well under a millisecond.
constexpr std::uint64_t SliceCandidates = 256;
// A slice of the search short enough that the window answers between
// slices and the progress bar moves.
constexpr qint64 SliceMilliseconds = 30;
// An upper wish, not a fixed size: the constructor cuts it to nine tenths of the free screen area.
constexpr QSize PreferredSize(1100, 820);
constexpr int ChartHeight = 260;
constexpr int TableHeight = 120;

// Each call makes a new QSettings object, but objects with the same two names share their stored
// values, so a price written by run is what the next window's constructor reads.
QSettings rememberedSettings()
{
    return QSettings(QStringLiteral("srcbeam"), QStringLiteral("srcbeam"));
}

// Where a price field's text is remembered, by the field's key.
QString priceSetting(const QString& key)
{
    return QStringLiteral("design/") + key;
}

// Joins caption, symbol and unit and leaves out empty parts: caption “宽”, symbol “b” and unit “mm”
// give “宽 b (mm)”, and without a unit the brackets go too.
QString caption(const InputInfo& info)
{
    QString label = toQString(info.caption);
    if (!info.symbol.empty()) {
        label += QLatin1Char(' ') + toQString(info.symbol);
    }
    if (!info.unit.empty()) {
        label += QStringLiteral(" (") + toQString(info.unit) + QLatin1Char(')');
    }
    return label;
}

}  // namespace

// The window has no parent, so whoever creates it must own it, and the session has to outlive it
// because only a reference is kept. sheetAction may be null, in which case the calculation sheet
// button stays disabled.
DesignWindow::DesignWindow(Session& session, QAction* sheetAction)
    : QWidget(nullptr, Qt::Window), session_(session), sheetAction_(sheetAction)
{
    setObjectName(QStringLiteral("DesignWindow"));
    setWindowTitle(Title);

    // Every layout gets its owner as it is created.
    auto* layout = new QVBoxLayout(this);
    auto* statement = new QLabel(toQString(study::DesignStatement), this);
    statement->setObjectName(QStringLiteral("statement"));
    statement->setWordWrap(true);
    layout->addWidget(statement);

    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    // The analyzer does not follow Qt's parent ownership through the loops
    // below: every widget and layout has its owner.
    // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
    const QString separator = toQString(study::ListSeparator());
    // The separator comes from study::ListSeparator(), so the hint and the placeholder below name
    // the one the study code gives for lists instead of a fixed character.
    auto* spaceBox = new QGroupBox(
        QStringLiteral("搜索范围（每项可填一个值、范围“起点:终点:步长”或以“%1”分隔的列表）").arg(separator), this);
    auto* spaceGrid = new QGridLayout(spaceBox);
    sectionEdit_ = new QLineEdit(spaceBox);
    sectionEdit_->setObjectName(toQString(sections::SectionKey));
    sectionEdit_->setPlaceholderText(
        QStringLiteral("可不填；如 HN 或 HN500×200×10×16%1HN550×200×10×16").arg(separator));
    sectionEdit_->setToolTip(QStringLiteral("填写后取代型钢的 hs、bs、tw、tf"));
    spaceGrid->addWidget(new QLabel(QStringLiteral("型钢截面（GB/T 11263）"), spaceBox), 0, 0);
    spaceGrid->addWidget(sectionEdit_, 0, 1, 1, 3);
    // Two columns of fields, in the order of the input table.
    constexpr int Columns = 2;
    int position = 0;
    for (const InputInfo& info : InputTable) {
        auto* edit = new QLineEdit(spaceBox);
        edit->setObjectName(toQString(info.key));
        // Appended in table order but later read with Index(info.input), so InputTable must list
        // the inputs in the order of their indexes. The same holds for checkEdits_ below.
        inputEdits_.append(edit);
        // Row 0 belongs to the section field, and each input takes two grid columns, label and
        // edit. The fourth input, position 3, gets row 1 + 3 / 2 = 2 and column 2 * 1 = 2, with
        // its edit in column 3.
        const int row = 1 + position / Columns;
        const int column = 2 * (position % Columns);
        spaceGrid->addWidget(new QLabel(caption(info), spaceBox), row, column);
        spaceGrid->addWidget(edit, row, column + 1);
        ++position;
    }
    spaceGrid->setColumnStretch(1, 1);
    spaceGrid->setColumnStretch(3, 1);

    auto* side = new QVBoxLayout;
    auto* checkBox = new QGroupBox(QStringLiteral("验算"), this);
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
            // The null entry keeps the later positions equal to their indexes. It also marks this
            // check as the one held by environmentBox_, which takeChecks, checkTexts and the tab
            // order test for.
            checkEdits_.append(nullptr);
        } else {
            auto* edit = new QLineEdit(checkBox);
            field = edit;
            checkEdits_.append(edit);
        }
        field->setObjectName(toQString(info.key));
        checks->addRow(label, field);
    }
    side->addWidget(checkBox);

    auto* priceBox = new QGroupBox(QStringLiteral("材料单价"), this);
    auto* prices = new QFormLayout(priceBox);
    const study::Prices defaults;
    const QSettings remembered = rememberedSettings();
    // A remembered text wins over the default price. It is put in the field as it stands, and is
    // only read as a number when run starts a search.
    const auto priceEdit = [&](std::string_view key, double fallback, const QString& label) {
        auto* edit = new QLineEdit(
            remembered.value(priceSetting(toQString(key)), toQString(ShortestText(fallback))).toString(), priceBox);
        edit->setObjectName(toQString(key));
        prices->addRow(label, edit);
        return edit;
    };
    concretePriceEdit_ = priceEdit(study::ConcretePriceKey, defaults.concrete, QStringLiteral("混凝土 (元/m³)"));
    steelPriceEdit_ = priceEdit(study::SteelPriceKey, defaults.steel, QStringLiteral("型钢 (元/t)"));
    rebarPriceEdit_ = priceEdit(study::RebarPriceKey, defaults.rebar, QStringLiteral("纵筋 (元/t)"));
    bestBox_ = new QSpinBox(priceBox);
    bestBox_->setObjectName(QStringLiteral("best"));
    // The range is set before the value because a spin box cuts values to its current range, and
    // its initial maximum is 99.
    bestBox_->setRange(1, 1000);
    bestBox_->setValue(static_cast<int>(study::DesignSettings{}.best));
    prices->addRow(QStringLiteral("列出方案数"), bestBox_);
    side->addWidget(priceBox);
    side->addStretch();

    top->addWidget(spaceBox, 3);
    top->addLayout(side, 1);
    // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    takeButton_ = new QPushButton(QStringLiteral("重新取窗口输入"), this);
    takeButton_->setObjectName(QStringLiteral("take"));
    takeButton_->setToolTip(QStringLiteral("以主窗口和裂缝、挠度窗口当前的输入重填搜索范围"));
    runButton_ = new QPushButton(QStringLiteral("计算"), this);
    runButton_->setObjectName(QStringLiteral("run"));
    runButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("取消"), this);
    cancelButton_->setObjectName(QStringLiteral("cancel"));
    chooseButton_ = new QPushButton(QStringLiteral("选用"), this);
    chooseButton_->setObjectName(QStringLiteral("choose"));
    chooseButton_->setToolTip(QStringLiteral("把所选方案填入主窗口和裂缝、挠度窗口并重新计算"));
    tableButton_ = new QPushButton(QStringLiteral("导出表格…"), this);
    tableButton_->setObjectName(QStringLiteral("exportTable"));
    tableButton_->setToolTip(QStringLiteral("CSV 文件或 Excel 工作簿，与 srcbeam-calc --design（加 --xlsx）写的相同"));
    sheetButton_ = new QPushButton(QStringLiteral("导出计算书…"), this);
    sheetButton_->setObjectName(QStringLiteral("exportSheet"));
    sheetButton_->setToolTip(QStringLiteral("先选用所选方案（填入两个窗口并重新计算），再导出其计算书"));
    progress_ = new QProgressBar(this);
    progress_->setVisible(false);
    buttons->addWidget(takeButton_);
    buttons->addWidget(runButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(progress_, 1);
    buttons->addStretch();
    buttons->addWidget(chooseButton_);
    buttons->addWidget(tableButton_);
    buttons->addWidget(sheetButton_);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    // A message can be made from typed text, such as a price that could not be read. As plain
    // text, any markup characters in it are shown as they are.
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    layout->addWidget(status_);

    auto* results = new QSplitter(Qt::Vertical, this);
    table_ = new QTableWidget(results);
    table_->setObjectName(QStringLiteral("candidates"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    // Tab leaves the table for 选用, the arrows move between candidates.
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->setVisible(false);
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The chart view takes ownership of the chart, so the chart needs no parent of its own.
    chartView_ = new QChartView(chart, results);
    chartView_->setObjectName(QStringLiteral("chart"));
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumHeight(ChartHeight);
    chartView_->setFocusPolicy(Qt::NoFocus);
    results->addWidget(table_);
    results->addWidget(chartView_);
    // Room for a few candidates and more for the chart, whose axis titles
    // need the height.
    results->setStretchFactor(0, 1);
    results->setStretchFactor(1, 2);
    table_->setMinimumHeight(TableHeight);
    layout->addWidget(results, 1);

    // setTabOrder links only two widgets at a time, so previous carries the end of the chain
    // through the inputs, the checks, the prices and the buttons. A widget added to the window
    // needs its own link here to get a chosen place.
    setTabOrder(sectionEdit_, inputEdits_.front());
    QWidget* previous = inputEdits_.front();
    for (QWidget* next : inputEdits_.mid(1)) {
        setTabOrder(previous, next);
        previous = next;
    }
    for (const CheckInputInfo& info : CheckInputTable) {
        QWidget* next = checkEdits_[static_cast<qsizetype>(Index(info.input))];
        next = next != nullptr ? next : environmentBox_;
        setTabOrder(previous, next);
        previous = next;
    }
    for (QWidget* next : std::initializer_list<QWidget*>{concretePriceEdit_, steelPriceEdit_, rebarPriceEdit_, bestBox_,
                                                         takeButton_, runButton_, cancelButton_, table_, chooseButton_,
                                                         tableButton_, sheetButton_}) {
        setTabOrder(previous, next);
        previous = next;
    }

    // Without a main window or a screen, a rectangle of the preferred size at the origin stands in
    // for the free area, so the sizes below still come out usable.
    const QScreen* screen = session_.mainWindow() != nullptr ? session_.mainWindow()->screen() : nullptr;
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(QPoint(), PreferredSize);
    // The layout's minimum is cut to the free area, as the window could otherwise be forced larger
    // than a small screen.
    setMinimumSize(minimumSizeHint().boundedTo(available.size()));
    // With 1366×728 free, nine tenths are 1229×655, so the window becomes 1100×655. The minimum
    // size set above wins if it is larger than that.
    const QSize size = PreferredSize.boundedTo(QSize(available.width() * 9 / 10, available.height() * 9 / 10));
    resize(size.expandedTo(minimumSize()));
    move(available.center() - rect().center());

    slices_ = new QTimer(this);
    // A zero interval fires again as soon as the waiting events are handled, so clicks, typing and
    // painting get their turn between slices. The timer is started only by run.
    slices_->setInterval(0);
    connect(slices_, &QTimer::timeout, this, &DesignWindow::runSlice);
    connect(takeButton_, &QPushButton::clicked, this, &DesignWindow::takeWindowTexts);
    connect(runButton_, &QPushButton::clicked, this, &DesignWindow::run);
    connect(cancelButton_, &QPushButton::clicked, this, &DesignWindow::cancel);
    connect(chooseButton_, &QPushButton::clicked, this, &DesignWindow::choose);
    connect(tableButton_, &QPushButton::clicked, this, &DesignWindow::exportTable);
    connect(sheetButton_, &QPushButton::clicked, this, &DesignWindow::exportSheet);
    connect(sectionEdit_, &QLineEdit::textChanged, this, &DesignWindow::sectionChanged);
    connect(table_, &QTableWidget::itemSelectionChanged, this, &DesignWindow::selectionChanged);
    connect(table_, &QTableWidget::cellDoubleClicked, this, &DesignWindow::choose);
    // findChildren looks through the whole widget tree, so it also reaches the line edit inside
    // bestBox_, and Enter there starts a search too.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        keepOneLine(edit);
        // Enter in any field searches, as 计算 would.
        connect(edit, &QLineEdit::returnPressed, this, &DesignWindow::run);
    }
    // Needs the timer, table, chart and buttons, so it comes after they are built. It also sets
    // the first enabled state of the buttons, before the fields are filled from the windows and
    // the session.
    clearResults();
    takeWindowTexts();
    takeChecks(session_.checks);
}

DesignWindow::~DesignWindow() = default;

// The timer doubles as the running flag: starting slices_ begins a search and stopping it ends
// one, with no separate state to keep in step.
bool DesignWindow::isRunning() const
{
    return slices_->isActive();
}

// Overwrites every input field, including ranges and lists the user typed, but leaves the section
// field alone. A search under way is not affected, since it works on space_ and not on the fields.
void DesignWindow::takeWindowTexts()
{
    for (const InputInfo& info : InputTable) {
        QWidget* window = info.window == Window::Main ? session_.mainWindow() : session_.crackWindow();
        inputEdits_[static_cast<qsizetype>(Index(info.input))]->setText(fieldText(window, info.input));
    }
}

// Only texts that were given are taken over; the others leave their fields unchanged, so values
// typed here survive a second opening of the window.
void DesignWindow::takeChecks(const CheckTexts& checks)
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

// Spaces alone count as no section, in line with run, which trims the same text.
void DesignWindow::sectionChanged()
{
    // A section sets hs, bs, tw and tf, so their fields are not read.
    const bool section = !sectionEdit_->text().trimmed().isEmpty();
    // A disabled field keeps its text, so clearing the section brings the earlier values back into
    // use.
    for (const Input input : sections::SectionInputs) {
        inputEdits_[static_cast<qsizetype>(Index(input))]->setEnabled(!section);
    }
}

// The counterpart of takeChecks: collects the checks that say something. Leaving the rest unset
// lets ReadCheckSettings and the session tell a given text from one that was not given.
CheckTexts DesignWindow::checkTexts() const
{
    CheckTexts texts;
    for (const CheckInputInfo& info : CheckInputTable) {
        const QLineEdit* edit = checkEdits_[static_cast<qsizetype>(Index(info.input))];
        const QString text = edit != nullptr ? edit->text().trimmed() : environmentBox_->currentText();
        // An empty text, or the class every beam has when none is given, is
        // no text, as the command takes it.
        if (!text.isEmpty() && !(edit == nullptr && text == toQString(info.defaultText))) {
            texts.Set(info.input, text.toStdString());
        }
    }
    return texts;
}

// Everything that can be refused is checked before the timer starts. Each refusal puts its reason
// in status_ and returns with the window idle and the old results gone, so no earlier table stands
// beside inputs it does not belong to.
void DesignWindow::run()
{
    // The disabled button is not enough, because Enter in a field calls run directly. Without this
    // return, clearResults would throw away the search in progress.
    if (isRunning()) {
        return;
    }
    clearResults();
    // The inputs as the command splits its keys.
    study::DesignFields fields;
    fields.section = sectionEdit_->text().trimmed().toStdString();
    for (const InputInfo& info : InputTable) {
        fields.inputs[Index(info.input)] =
            inputEdits_[static_cast<qsizetype>(Index(info.input))]->text().trimmed().toStdString();
    }
    InputTexts base;
    std::vector<study::Sweep> axes;
    // SplitFields separates the fixed texts from the axes to be varied. It reports a bad section
    // and a bad range through different exceptions, each with its own way to a Chinese message.
    try {
        study::SplitDesignFields split = study::SplitFields(fields);
        base = std::move(split.base);
        axes = std::move(split.axes);
    } catch (const sections::SectionError& error) {
        status_->setText(toQString(error.Chinese()));
        return;
    } catch (const study::SweepError& error) {
        status_->setText(toQString(ChineseText(error.problem())));
        return;
    }

    // Kept as a member because choose later hands exactly these texts to the session, even if the
    // check fields have been edited since the search.
    checks_ = checkTexts();
    // This validates the fixed inputs with the check texts. The case holds a copy of base, which
    // is still needed whole when the space is built.
    BeamCase beam;
    beam.inputs = base;
    beam.checks = checks_;
    if (auto problem = ValidateCase(beam).problem) {
        status_->setText(toQString(ChineseText(*problem)));
        return;
    }
    study::DesignSettings settings;
    settings.checks = ReadCheckSettings(checks_);
    settings.best = static_cast<std::size_t>(bestBox_->value());
    // Pairs each field with the setting it fills. The order decides which bad price is reported
    // first, and the same list is used again to remember the texts.
    const std::array<std::pair<QLineEdit*, double*>, 3> prices{{{concretePriceEdit_, &settings.prices.concrete},
                                                                {steelPriceEdit_, &settings.prices.steel},
                                                                {rebarPriceEdit_, &settings.prices.rebar}}};
    for (const auto& [edit, price] : prices) {
        const auto read = study::ReadPrice(edit->text().trimmed().toStdString());
        if (!read) {
            status_->setText(toQString(study::PriceProblemChinese(edit->text().toStdString())));
            edit->setFocus();
            return;
        }
        *price = *read;
    }
    // If the constructor throws, space_ stays null as clearResults left it. base and axes are
    // moved from here and must not be used afterwards.
    try {
        space_ = std::make_unique<study::DesignSpace>(std::move(base), std::move(axes));
    } catch (const study::SweepError& error) {
        status_->setText(toQString(ChineseText(error.problem())));
        return;
    }
    // Needs the finished space as well as the settings. On refusal space_ is dropped again,
    // because tableCsv and exportTable take a non-null space_ as a sign that there is something to
    // write.
    if (!study::ChecksSomething(settings.checks, *space_)) {
        space_.reset();
        status_->setText(toQString(study::NothingToCheckChinese));
        return;
    }
    // Stored only once nothing can refuse the search any more, so a price that failed to read is
    // not remembered. The keys come from the object names, which the constructor set to the keys
    // it reads back.
    QSettings remembered = rememberedSettings();
    for (const auto& [edit, price] : prices) {
        remembered.setValue(priceSetting(edit->objectName()), edit->text().trimmed());
    }
    settings_ = settings;
    progress_->setRange(0, static_cast<int>(space_->Count()));
    progress_->setValue(0);
    progress_->setVisible(true);
    runButton_->setEnabled(false);
    cancelButton_->setEnabled(true);
    status_->setText(toQString(study::SearchingChinese(space_->Count())));
    // The first slice runs only after control is back in the event loop, which gives the message
    // and the empty progress bar a chance to appear.
    slices_->start();
}

void DesignWindow::runSlice()
{
    QElapsedTimer clock;
    clock.start();
    const std::uint64_t count = space_->Count();
    // The clock is read between chunks, so a slice may run over its limit by one chunk. With 600
    // candidates the ends are 256, 512 and 600. tally_ and chart_ gather results over all calls,
    // so each range must start where the last one ended.
    while (next_ < count && clock.elapsed() < SliceMilliseconds) {
        const std::uint64_t end = std::min(count, next_ + SliceCandidates);
        study::SearchRangeCharted(*space_, settings_, next_, end, tally_, chart_);
        next_ = end;
    }
    progress_->setValue(static_cast<int>(next_));
    // Also true at once for a space without candidates, where the loop above does not run at all.
    if (next_ == count) {
        finish();
    }
}

void DesignWindow::cancel()
{
    if (!isRunning()) {
        return;
    }
    // Both numbers are copied first, because clearResults sets next_ to 0 and deletes the space
    // they come from.
    const std::uint64_t done = next_;
    const std::uint64_t count = space_->Count();
    // A part of the space has no cheapest candidate of the whole.
    clearResults();
    status_->setText(toQString(study::CanceledChinese(done, count)));
    // Sent for a canceled search as well as a completed one, so a receiver can't take the signal
    // alone as proof of results.
    emit finished();
}

// The timer stops first, since it would otherwise fire again with nothing left to search. rows_
// must be filled before the message, the table and the selection, which all read it.
void DesignWindow::finish()
{
    slices_->stop();
    progress_->setVisible(false);
    runButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    rows_ = study::BestRows(*space_, settings_, tally_);
    status_->setText(toQString(study::FinishedChinese(*space_, tally_, rows_, chart_.points.size())));
    showTable();
    showChart();
    // Enabled even when nothing passed; the table then has its headers and no rows.
    tableButton_->setEnabled(true);
    if (!rows_.empty()) {
        // Selecting the cheapest row sends the selection signal, and through it selectionChanged
        // enables 选用 and, given a sheet action, the sheet button.
        table_->selectRow(0);
        table_->setFocus();
    }
    emit finished();
}

// The columns are rank, one for each varied input, cost and steel mass: two axes give 1 + 2 + 2 =
// 5. CandidateCells has to deliver its texts in that same order, as they are simply placed from
// column 1 onward.
void DesignWindow::showTable()
{
    const auto& axes = space_->Axes();
    QStringList headers{toQString(study::RankCaption)};
    for (const study::Sweep& axis : axes) {
        headers.append(toQString(study::VariedCaption(axis)));
    }
    headers << toQString(study::CostCaption) << toQString(study::SteelMassCaption);
    // The column count comes first because header labels are set only for columns that exist.
    table_->setColumnCount(static_cast<int>(headers.size()));
    table_->setHorizontalHeaderLabels(headers);
    table_->setRowCount(static_cast<int>(rows_.size()));
    const auto cell = [](const QString& text, bool number) {
        auto* item = new QTableWidgetItem(text);
        if (number) {
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        return item;
    };
    // Rows go in by their place in rows_ and the table is not made sortable. Sorting it would
    // break the link selectedRow relies on.
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const int r = static_cast<int>(row);
        const study::DesignRow& design = rows_[row];
        table_->setItem(r, 0, cell(QString::number(r + 1), true));
        int column = 1;
        for (const std::string& text : study::CandidateCells(*space_, design)) {
            table_->setItem(r, column++, cell(toQString(text), true));
        }
    }
    table_->resizeColumnsToContents();
}

void DesignWindow::showChart()
{
    QChart* chart = chartView_->chart();
    chart->removeAllSeries();
    // removeAxis hands the axis back to the caller, so it is deleted here; removeAllSeries deletes
    // its series itself. The list from axes() is a copy, so removing while looping does not
    // disturb it.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    if (chart_.points.empty()) {
        return;
    }
    auto* passing = new QScatterSeries;
    passing->setName(toQString(study::PassingSeriesName));
    passing->setMarkerSize(6);
    for (const study::ChartPoint& point : chart_.points) {
        passing->append(point.depth, point.cost);
    }
    auto* cheapest = new QScatterSeries;
    cheapest->setName(toQString(study::CheapestSeriesName));
    cheapest->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    cheapest->setMarkerSize(11);
    // Relies on cheapest_by_depth having an entry whenever there are points, which the return
    // above ensures are present.
    double low = chart_.cheapest_by_depth.begin()->second;
    double high = low;
    // The lowest cost can be found among the cheapest of each depth, but the highest needs all the
    // points, hence the second loop.
    for (const auto& [depth, cost] : chart_.cheapest_by_depth) {
        cheapest->append(depth, cost);
        low = std::min(low, cost);
    }
    for (const study::ChartPoint& point : chart_.points) {
        high = std::max(high, point.cost);
    }
    chart->addSeries(passing);
    chart->addSeries(cheapest);
    auto* depthAxis = new QValueAxis;
    depthAxis->setTitleText(toQString(study::DepthAxisTitle));
    // The ends of the map are the smallest and largest depth, as it is ordered by depth.
    const double first = chart_.cheapest_by_depth.begin()->first;
    const double last = chart_.cheapest_by_depth.rbegin()->first;
    // Depths from 400 to 800 get a margin of 20, so the axis starts as 380 to 820 before it is
    // rounded to even steps. A single depth would give an axis of no width, so it gets 50 on each
    // side; a single cost gets 10 below.
    const double margin = first == last ? 50.0 : (last - first) / 20;
    depthAxis->setRange(first - margin, last + margin);
    depthAxis->setLabelFormat(QStringLiteral("%.0f"));
    depthAxis->applyNiceNumbers();
    auto* costAxis = new QValueAxis;
    costAxis->setTitleText(toQString(study::CostCaption));
    const double costMargin = high == low ? 10.0 : (high - low) / 20;
    costAxis->setRange(low - costMargin, high + costMargin);
    costAxis->setLabelFormat(QStringLiteral("%.0f"));
    costAxis->applyNiceNumbers();
    chart->addAxis(depthAxis, Qt::AlignBottom);
    chart->addAxis(costAxis, Qt::AlignLeft);
    // An axis can be attached only when it and the series are already in the chart. Sharing both
    // axes draws the two series to one scale, so a cheapest marker lies on its candidate's point.
    for (QScatterSeries* series : {passing, cheapest}) {
        series->attachAxis(depthAxis);
        series->attachAxis(costAxis);
    }
}

// Brings the window back to idle, for the constructor, run and cancel. It leaves status_ to the
// caller, and keeps checks_ and settings_, which the next accepted run replaces.
void DesignWindow::clearResults()
{
    slices_->stop();
    progress_->setVisible(false);
    runButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    space_.reset();
    tally_ = {};
    next_ = 0;
    chart_ = {};
    // Emptied before the table, so that if the selection is queried while the table is being
    // cleared, selectedRow finds no row to return.
    rows_.clear();
    table_->clear();
    table_->setRowCount(0);
    table_->setColumnCount(0);
    chartView_->chart()->removeAllSeries();
    for (QAbstractAxis* axis : chartView_->chart()->axes()) {
        chartView_->chart()->removeAxis(axis);
        delete axis;
    }
    tableButton_->setEnabled(false);
    // Called directly, because clearing the table need not send a selection signal and the buttons
    // would then stay enabled.
    selectionChanged();
}

// Returns -1 for no selection and also for a row beyond rows_, so any other result is a valid
// index into rows_.
int DesignWindow::selectedRow() const
{
    const auto selected = table_->selectionModel()->selectedRows();
    if (selected.isEmpty() || static_cast<std::size_t>(selected.front().row()) >= rows_.size()) {
        return -1;
    }
    return selected.front().row();
}

void DesignWindow::selectionChanged()
{
    const bool chosen = selectedRow() >= 0;
    chooseButton_->setEnabled(chosen);
    sheetButton_->setEnabled(chosen && sheetAction_ != nullptr);
}

void DesignWindow::choose()
{
    const int row = selectedRow();
    if (row < 0) {
        return;
    }
    // A reference into rows_, so nothing called below may clear or refill rows_ before the method
    // ends.
    const InputTexts& inputs = rows_[static_cast<std::size_t>(row)].record.beam.inputs;
    QWidget* mainWindow = session_.mainWindow();
    QWidget* crackWindow = session_.crackWindow();
    // Every input is written, and one the candidate does not have empties its field, so no earlier
    // value mixes with the chosen design.
    for (const InputInfo& info : InputTable) {
        setFieldText(info.window == Window::Main ? mainWindow : crackWindow, info.input,
                     toQString(inputs.Given(info.input).value_or("")));
    }
    // The sheet checks what the search checked.
    session_.checks = checks_;
    // As the user would: 计算 in the main window, then in the crack window
    // when there are loads; without them its old results go.
    const bool loads = inputs.HasLoad();
    // The main window comes first, as both calculate on what the windows now hold and a user would
    // go in this order. Clicking the real buttons runs whatever 计算 is connected to, instead of
    // repeating it here.
    for (QWidget* window : {mainWindow, crackWindow}) {
        if (window == crackWindow && !loads) {
            for (const ResultInfo& info : ResultTable) {
                if (info.window == Window::Crack) {
                    setResultText(crackWindow, info.result, QString());
                }
            }
            continue;
        }
        for (auto* button : window->findChildren<QPushButton*>(QStringLiteral("Button1"))) {
            // findChildren also goes into child windows such as dialogs, so a button of the same
            // name there is passed over.
            if (button->window() == window) {
                button->click();
            }
        }
    }
    status_->setText(toQString(study::ChosenChinese(static_cast<std::size_t>(row) + 1, *space_,
                                                    rows_[static_cast<std::size_t>(row)].rank.index, loads)));
}

// Gives the table as CSV text in memory, or an empty text when there is no search. csv is declared
// before the writer because the writer's callback appends to it by reference.
std::string DesignWindow::tableCsv() const
{
    std::string csv;
    if (space_) {
        table::CsvWriter writer([&csv](std::string_view bytes) { csv += bytes; });
        table::WriteDesignTable(*space_, rows_, writer);
        writer.Finish();
    }
    return csv;
}

void DesignWindow::exportTable()
{
    // space_ exists during a search too, but rows_ is filled only by finish, so a running search
    // is turned away as well.
    if (!space_ || isRunning()) {
        return;
    }
    // The ui:: prefix is needed: without it the name would find this method and not the free
    // function. An empty answer means there is nothing to report, and the status stays as it was.
    const QString said = ui::exportTable(this, QStringLiteral("选型设计"), [this](table::RowWriter& writer) {
        table::WriteDesignTable(*space_, rows_, writer);
    });
    if (!said.isEmpty()) {
        status_->setText(said);
    }
}

// The selection is chosen again even if it already was, so edits made in the two windows since
// then are overwritten before the sheet is made.
void DesignWindow::exportSheet()
{
    if (selectedRow() < 0 || sheetAction_ == nullptr) {
        return;
    }
    // The sheet describes what the windows hold and have calculated.
    choose();
    sheetAction_->trigger();
}

// The handler holds shell and session by reference and is connected for as long as the main window
// lives, so both must last as long as the action can be triggered.
void installDesignWindow(WindowShell& shell, Session& session, QAction* sheetAction)
{
    QWidget* mainWindow = session.mainWindow();
    auto* action = new QAction(QStringLiteral("选型设计…"), mainWindow);
    action->setObjectName(QStringLiteral("designAction"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    QObject::connect(action, &QAction::triggered, mainWindow, [&shell, &session, sheetAction] {
        // The window is created on the first use and found again afterwards, so its ranges and
        // results are still there on the next opening. Only the checks are refreshed then; the
        // inputs wait for 重新取窗口输入.
        DesignWindow* window = findDesignWindow(shell);
        if (window == nullptr) {
            auto created = std::make_unique<DesignWindow>(session, sheetAction);
            // The plain pointer is taken before ownership moves to the shell, as created is empty
            // after that.
            window = created.get();
            shell.adoptSecondaryWindow(std::move(created));
        } else {
            // The design actions and limits given since, in the sheet dialog
            // or a beam file.
            window->takeChecks(session.checks);
        }
        bringToFront(window);
    });
    shell.addMenuGroup({action});
}

// Recognises the window by its type among the shell's secondary windows. The result is null until
// the action has created one, and the shell keeps ownership.
DesignWindow* findDesignWindow(const WindowShell& shell)
{
    for (QWidget* window : shell.secondaryWindows()) {
        if (auto* design = qobject_cast<DesignWindow*>(window)) {
            return design;
        }
    }
    return nullptr;
}

}  // namespace srcbeam::ui
