#pragma once

#include <QDialog>

#include "calc/design_checks.h"
#include "calc/title_block.h"

class QComboBox;
class QLineEdit;

namespace srcbeam::ui {

// What the calculation sheet needs beyond the calculation: the title block,
// the design actions and the limits, as texts. Kept for the session.
struct SheetSettings {
    std::array<QString, TitleFieldCount> title;
    std::array<QString, CheckInputCount> checks;
};

// The dialog of "导出计算书…": the title block, the design actions and the
// limits, then what to do with the sheet.
class SheetDialog : public QDialog {
    Q_OBJECT

public:
    enum Choice { Save = 1, Preview, Print };

    SheetDialog(const SheetSettings& settings, QWidget* parent);

    [[nodiscard]] SheetSettings settings() const;

private:
    void finishWith(Choice choice);

    std::array<QLineEdit*, TitleFieldCount> titleEdits_{};
    std::array<QLineEdit*, CheckInputCount> checkEdits_{};
    QComboBox* environmentBox_ = nullptr;
};

}  // namespace srcbeam::ui
