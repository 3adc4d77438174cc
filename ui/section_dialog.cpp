/*
 * Shows a table of steel sections, narrowed by series and typed text, and writes the dimensions of
 * the chosen one into the main window's fields. Row r of the widget stands for entry r of
 * sections::SectionTable(): filtering hides rows without removing or reordering them, and
 * currentSection relies on this to get from the selection to the entry. Both filter boxes lead to
 * applyFilter, which also keeps the selection on a visible row. The button and a double click lead
 * to choose, which writes the fields and then closes the dialog.
 */
#include "ui/section_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "sections/designation.h"
#include "sections/section_inputs.h"
#include "ui/one_line_text.h"
#include "ui/shell.h"
#include "ui/window_fields.h"

namespace srcbeam::ui {
namespace {

// The standard's names of the four series.
constexpr std::array<const char*, 4> SeriesNames{"HW 宽翼缘", "HM 中翼缘", "HN 窄翼缘", "HT 薄壁"};

// The dimensions start at column 1 and RadiusColumn is fixed at 5, which leaves room for four of
// them. With a fifth dimension RadiusColumn would have to move, or the radius would replace its
// cells.
enum ColumnIndex { DesignationColumn, FirstDimensionColumn, RadiusColumn = 5, AreaColumn, MassColumn, ColumnCount };

QTableWidgetItem* cell(std::string_view text, bool number)
{
    // Numbers pass through LocalText to get the current decimal separator; a designation is shown
    // as stored.
    auto* item = new QTableWidgetItem(toQString(number ? sections::LocalText(text) : std::string(text)));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (number) {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return item;
}

}  // namespace

SectionDialog::SectionDialog(QWidget* mainWindow) : QDialog(mainWindow), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("SectionDialog"));
    setWindowTitle(QStringLiteral("选择型钢截面（GB/T 11263-2017）"));
    resize(640, 520);

    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    layout->addLayout(filters);
    seriesBox_ = new QComboBox(this);
    seriesBox_->setObjectName(QStringLiteral("series"));
    // The item data is what applyFilter compares: -1 lets every series through, and 0 to 3 must
    // equal the series values in the table, so the order of SeriesNames matters.
    seriesBox_->addItem(QStringLiteral("全部系列"), -1);
    for (std::size_t i = 0; i < SeriesNames.size(); ++i) {
        seriesBox_->addItem(QString::fromUtf8(SeriesNames[i]), static_cast<int>(i));
    }
    filterEdit_ = new QLineEdit(this);
    filterEdit_->setObjectName(QStringLiteral("filter"));
    filterEdit_->setPlaceholderText(QStringLiteral("输入型号筛选，如 HN4 或 400×200"));
    filterEdit_->setClearButtonEnabled(true);
    keepOneLine(filterEdit_);
    filters->addWidget(new QLabel(QStringLiteral("系列"), this));
    filters->addWidget(seriesBox_);
    filters->addWidget(new QLabel(QStringLiteral("型号"), this));
    filters->addWidget(filterEdit_, 1);

    const auto table = sections::SectionTable();
    table_ = new QTableWidget(static_cast<int>(table.size()), ColumnCount, this);
    table_->setObjectName(QStringLiteral("sections"));
    table_->setHorizontalHeaderLabels({QStringLiteral("型号"), QStringLiteral("h (mm)"), QStringLiteral("b (mm)"),
                                       QStringLiteral("tw (mm)"), QStringLiteral("tf (mm)"), QStringLiteral("r (mm)"),
                                       QStringLiteral("截面面积 (cm²)"), QStringLiteral("理论重量 (kg/m)")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    // Filled in table order with sorting left off; with sorting on, rows would move and no longer
    // match the entries.
    for (std::size_t row = 0; row < table.size(); ++row) {
        const sections::SteelSection& section = table[row];
        const int r = static_cast<int>(row);
        table_->setItem(r, DesignationColumn, cell(section.designation, false));
        for (std::size_t d = 0; d < sections::DimensionCount; ++d) {
            table_->setItem(r, FirstDimensionColumn + static_cast<int>(d), cell(section.texts[d], true));
        }
        table_->setItem(r, RadiusColumn, cell(section.root_radius_text, true));
        table_->setItem(r, AreaColumn, cell(section.area_text, true));
        table_->setItem(r, MassColumn, cell(section.mass_text, true));
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    // Every column in view, the mass too, without scrolling sideways.
    int contentWidth = 2 * table_->frameWidth() + table_->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < ColumnCount; ++column) {
        contentWidth += table_->columnWidth(column);
    }
    table_->setMinimumWidth(contentWidth);
    layout->addWidget(table_, 1);

    auto* buttons = new QDialogButtonBox(this);
    chooseButton_ = buttons->addButton(QStringLiteral("选用"), QDialogButtonBox::AcceptRole);
    chooseButton_->setObjectName(QStringLiteral("choose"));
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    // Connected only once the table and the button exist, because applyFilter uses both and
    // filling the series box already changes its index.
    connect(seriesBox_, &QComboBox::currentIndexChanged, this, &SectionDialog::applyFilter);
    connect(filterEdit_, &QLineEdit::textChanged, this, &SectionDialog::applyFilter);
    connect(table_, &QTableWidget::itemSelectionChanged, this,
            [this] { chooseButton_->setEnabled(currentSection() != nullptr); });
    connect(table_, &QTableWidget::cellDoubleClicked, this, &SectionDialog::choose);
    // The accepted signal goes to choose rather than straight to QDialog::accept, so that the
    // fields are written before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &SectionDialog::choose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    chooseButton_->setEnabled(false);
    filterEdit_->setFocus();
}

const sections::SteelSection* SectionDialog::currentSection() const
{
    const auto selected = table_->selectionModel()->selectedRows();
    // Single selection leaves at most one row, so the front one is enough. A row stays selected
    // when it is hidden, hence the separate test; without it a section out of view could be
    // chosen.
    if (selected.isEmpty() || table_->isRowHidden(selected.front().row())) {
        return nullptr;
    }
    return &sections::SectionTable()[static_cast<std::size_t>(selected.front().row())];
}

void SectionDialog::applyFilter()
{
    const int series = seriesBox_->currentData().toInt();
    const std::string filter = filterEdit_->text().toStdString();
    const auto table = sections::SectionTable();
    int firstShown = -1;
    for (std::size_t row = 0; row < table.size(); ++row) {
        // Both tests must hold. If rows 4 and 7 of ten pass, firstShown is 4: a selection on row 7
        // stays, while one on row 5 is hidden and moves to 4. If none passes, firstShown stays -1
        // and nothing is selected.
        const bool shown = (series < 0 || static_cast<int>(table[row].series) == series) &&
                           sections::DesignationMatches(table[row].designation, filter);
        table_->setRowHidden(static_cast<int>(row), !shown);
        if (shown && firstShown < 0) {
            firstShown = static_cast<int>(row);
        }
    }
    // A hidden row cannot stay chosen; the first one shown is offered.
    if (!currentSection()) {
        table_->clearSelection();
        if (firstShown >= 0) {
            table_->selectRow(firstShown);
        }
    }
    chooseButton_->setEnabled(currentSection() != nullptr);
}

void SectionDialog::choose()
{
    // Without a selected and visible row the dialog stays open and the fields keep their text.
    const sections::SteelSection* section = currentSection();
    if (!section) {
        return;
    }
    // SectionInputs and texts share one order, so index i gives both a field and its value.
    // Radius, area and mass are not copied.
    for (std::size_t i = 0; i < sections::DimensionCount; ++i) {
        setFieldText(mainWindow_, sections::SectionInputs[i], toQString(sections::LocalText(section->texts[i])));
    }
    accept();
}

void installSectionDialog(WindowShell& shell, QWidget* mainWindow)
{
    auto* action = new QAction(QStringLiteral("选择型钢截面…"), mainWindow);
    action->setObjectName(QStringLiteral("sectionAction"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    QObject::connect(action, &QAction::triggered, mainWindow, [mainWindow] {
        // One dialog at a time; it is gone once closed, so each opening
        // starts from the whole table.
        if (auto* open = mainWindow->findChild<SectionDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
            open->raise();
            open->activateWindow();
            return;
        }
        auto* dialog = new SectionDialog(mainWindow);
        // The call to open() returns at once, so the dialog lives on the heap and deletes itself
        // on closing. That also lets the search above find nothing the next time.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    shell.addMenuGroup({action});
}

}  // namespace srcbeam::ui
