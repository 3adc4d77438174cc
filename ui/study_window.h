#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

#include "calc/design_checks.h"
#include "study/study.h"

class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QVBoxLayout;

namespace srcbeam::ui {

class StudyTableModel;
class WindowShell;

// "参数分析": one input varied over a range or a list, the full calculation
// at every value, the results as charts and as a table. It starts from the
// texts in the main window and the crack and deflection window at the moment
// 计算 is pressed here, and never writes to them. An ordinary top-level
// window beside the others.
class StudyWindow : public QWidget {
    Q_OBJECT

public:
    // crackWindow gives the crack and deflection window, built when needed.
    StudyWindow(QWidget* mainWindow, std::function<QWidget*()> crackWindow);
    ~StudyWindow() override;

    void run();
    void cancel();
    void copyTable();
    // 导出表格…: the table as CSV or as a workbook.
    void exportTable();
    void exportCharts();
    // Shows the design actions and limits given elsewhere in the session
    // (the sheet dialog, a beam file) in the check fields.
    void takeChecks(const CheckTexts& checks);

    // The study last run (or being run); none before the first run.
    [[nodiscard]] const study::Study* currentStudy() const { return study_.get(); }
    [[nodiscard]] QList<QChartView*> chartViews() const { return chartViews_; }
    [[nodiscard]] bool isRunning() const;

signals:
    void finished();

private:
    void runSlice();
    void finish(bool canceled);
    // Ends a run whose points stop on an input it does not vary.
    void stopOnFixedInput(const study::StudyPoint& point);
    void showCharts();
    void variedInputChanged();
    // Charts, table and the commands on them go when a run is refused, so
    // that nothing shown belongs to inputs no longer there.
    void clearResults();
    [[nodiscard]] InputTexts windowTexts() const;
    [[nodiscard]] CheckTexts checkTexts() const;

    QWidget* mainWindow_;
    std::function<QWidget*()> crackWindow_;

    QComboBox* inputBox_ = nullptr;
    QLineEdit* fromEdit_ = nullptr;
    QLineEdit* toEdit_ = nullptr;
    QLineEdit* stepEdit_ = nullptr;
    QLineEdit* listEdit_ = nullptr;
    // By check input; none for the environment class, which is picked.
    QList<QLineEdit*> checkEdits_;
    QComboBox* environmentBox_ = nullptr;
    QPushButton* runButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* tableButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QVBoxLayout* chartLayout_ = nullptr;
    QTableView* table_ = nullptr;
    StudyTableModel* model_ = nullptr;
    QTimer* slices_ = nullptr;

    std::shared_ptr<study::Study> study_;
    QList<QChartView*> chartViews_;
};

// Puts 参数分析… (Ctrl+T) in the context menu of every window; the window is
// created on first use and owned by the shell. The entry also brings back
// the window when it was minimised on its own.
void installStudyWindow(WindowShell& shell, QWidget* mainWindow, QWidget* crackWindow);
// The same with a crack window built when the study first needs it.
void installStudyWindow(WindowShell& shell, QWidget* mainWindow, std::function<QWidget*()> crackWindow);

// The study window, once it has been opened.
[[nodiscard]] StudyWindow* findStudyWindow(const WindowShell& shell);

}  // namespace srcbeam::ui
