#pragma once

#include <QAbstractTableModel>
#include <memory>

#include "study/study.h"

namespace srcbeam::ui {

// The points of a study as a table: the varied input, the result texts as
// the windows would show them, the ratios and the verdict when there are
// checks, and the error of a point that failed. Reads the study in place, so
// ten thousand points cost no copies.
class StudyTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setStudy(std::shared_ptr<const study::Study> study);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    enum class Kind { Value, Result, Ratio, Verdict, Error };
    struct Column {
        Kind kind;
        int which;  // the result or the check line
        QString title;
    };

    std::shared_ptr<const study::Study> study_;
    QList<Column> columns_;
};

}  // namespace srcbeam::ui
