/*
 * Builds a list of columns once per study and then answers each cell from the study itself.
 * setStudy() tags every column with a kind and, where needed, an index, and data() switches on
 * that tag to find the text in the row's point. The column count and the titles come from the same
 * list, so the list may change only between the two reset calls, together with the study.
 */
#include "ui/study_table_model.h"

#include "ui/window_fields.h"

namespace srcbeam::ui {

void StudyTableModel::setStudy(std::shared_ptr<const study::Study> study)
{
    beginResetModel();
    study_ = std::move(study);
    columns_.clear();
    if (study_) {
        const study::Sweep& sweep = study_->Values();
        const InputInfo& varied = Describe(sweep.input);
        columns_.append({Kind::Value, 0,
                         sweep.sections ? toQString(study::VariedCaption(sweep))
                                        : toQString(varied.caption) + QLatin1Char(' ') + toQString(varied.symbol)});
        for (const Result result : study_->Results()) {
            const ResultInfo& info = Describe(result);
            columns_.append({Kind::Result, static_cast<int>(result),
                             toQString(info.symbol) + QStringLiteral(" (") + toQString(info.unit) + QLatin1Char(')')});
        }
        if (!study_->Points().empty()) {
            // The first point decides the ratio columns, and which keeps the position in its check
            // lines. data() uses that position at each fitting point, so their lines must come in
            // the same order and number. A study without points gets no ratio columns.
            const auto& lines = study_->Points().front().checks.lines;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const CheckInfo& check = Describe(lines[i].check);
                columns_.append({Kind::Ratio, static_cast<int>(i),
                                 toQString(check.demand_symbol) + QLatin1Char('/') + toQString(check.capacity_symbol)});
            }
        }
        if (study_->HasChecks()) {
            columns_.append({Kind::Verdict, 0, QStringLiteral("结论")});
        }
        columns_.append({Kind::Error, 0, QStringLiteral("错误")});
    }
    endResetModel();
}

int StudyTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no rows below them.
    return parent.isValid() || !study_ ? 0 : static_cast<int>(study_->Points().size());
}

int StudyTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant StudyTableModel::data(const QModelIndex& index, int role) const
{
    if (!study_ || role != Qt::DisplayRole) {
        return {};
    }
    const study::StudyPoint& point = study_->Points()[static_cast<std::size_t>(index.row())];
    const Column& column = columns_[index.column()];
    switch (column.kind) {
        case Kind::Value:
            return toQString(point.value.text);
        case Kind::Result: {
            const auto result = static_cast<Result>(column.which);
            // A result without a text falls back on the gap that ReadResult() gives for it.
            if (const auto& text = point.outcome.results.Text(result)) {
                return toQString(*text);
            }
            return toQString(study::ReadResult(point, result).gap);
        }
        case Kind::Ratio: {
            // Tested before lines is indexed, so a point that does not fit is never asked for a
            // check line.
            if (!point.fits) {
                return toQString(study::NotApplicable);
            }
            const CheckLine& line = point.checks.lines[static_cast<std::size_t>(column.which)];
            return line.ratio ? toQString(FormatRatio(*line.ratio)) : toQString(line.reason);
        }
        case Kind::Verdict:
            return toQString(point.checks.VerdictText());
        case Kind::Error:
            return toQString(point.outcome.error.value_or(std::string()));
    }
    return {};
}

QVariant StudyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        return section + 1;
    }
    // value() returns an empty column for a section out of range, which gives an empty title
    // before a study is set.
    return columns_.value(section).title;
}

}  // namespace srcbeam::ui
