#pragma once

#include <QList>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "calc/design_checks.h"
#include "study/design_chart.h"
#include "study/design_search.h"

class QAction;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace srcbeam::ui {

class Session;
class WindowShell;

// "选型设计": every combination of a search space of inputs (each a single
// text, a range FROM:TO:STEP or a list, the steel section as a series or a
// list of designations) run exactly as a single run, and the cheapest in
// material of those passing every check, with the same search and ranking
// as srcbeam-calc --design. The fields start from the texts of the two
// windows; 选用 puts a candidate into both windows and calculates them, so
// that their results are that candidate's. An ordinary top-level window
// beside the others.
class DesignWindow : public QWidget {
    Q_OBJECT

public:
    // sheetAction is the program's 导出计算书…, which 导出计算书 here runs
    // once the windows hold the candidate.
    DesignWindow(Session& session, QAction* sheetAction);
    ~DesignWindow() override;

    void run();
    void cancel();
    // Puts the selected candidate into both windows and calculates them.
    void choose();
    void exportTable();
    void exportSheet();
    // Fills the search fields with the texts of the two windows.
    void takeWindowTexts();
    // Shows the design actions and limits the session holds.
    void takeChecks(const CheckTexts& checks);

    [[nodiscard]] bool isRunning() const;
    // The candidates of the last finished search, best first.
    [[nodiscard]] const std::vector<study::DesignRow>& rows() const { return rows_; }
    [[nodiscard]] QChartView* chartView() const { return chartView_; }
    // What 导出表格 writes: the command's CSV for the same space and count.
    [[nodiscard]] std::string tableCsv() const;

signals:
    void finished();

private:
    void runSlice();
    void finish();
    void showTable();
    void showChart();
    void sectionChanged();
    void selectionChanged();
    // Results go when a search starts or is refused, so that nothing shown
    // belongs to fields no longer there.
    void clearResults();
    [[nodiscard]] CheckTexts checkTexts() const;
    [[nodiscard]] int selectedRow() const;

    Session& session_;
    QAction* sheetAction_;

    // By input, in the order of the input table.
    QList<QLineEdit*> inputEdits_;
    QLineEdit* sectionEdit_ = nullptr;
    // By check input; none for the environment class, which is picked.
    QList<QLineEdit*> checkEdits_;
    QComboBox* environmentBox_ = nullptr;
    QLineEdit* concretePriceEdit_ = nullptr;
    QLineEdit* steelPriceEdit_ = nullptr;
    QLineEdit* rebarPriceEdit_ = nullptr;
    QSpinBox* bestBox_ = nullptr;
    QPushButton* takeButton_ = nullptr;
    QPushButton* runButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* chooseButton_ = nullptr;
    QPushButton* tableButton_ = nullptr;
    QPushButton* sheetButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QTableWidget* table_ = nullptr;
    QChartView* chartView_ = nullptr;
    QTimer* slices_ = nullptr;

    // The search being run or last run.
    std::unique_ptr<study::DesignSpace> space_;
    study::DesignSettings settings_;
    CheckTexts checks_;
    study::DesignTally tally_;
    std::uint64_t next_ = 0;
    study::DesignChart chart_;
    std::vector<study::DesignRow> rows_;
};

// Puts 选型设计… (Ctrl+D) in the context menu of every window; the window is
// created on first use, filled from the windows, and owned by the shell.
void installDesignWindow(WindowShell& shell, Session& session, QAction* sheetAction);

// The design window, once it has been opened.
[[nodiscard]] DesignWindow* findDesignWindow(const WindowShell& shell);

}  // namespace srcbeam::ui
