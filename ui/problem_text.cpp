#include "ui/problem_text.h"

#include "calc/materials.h"
#include "ui/window_fields.h"

namespace srcbeam::ui {
namespace {

QString captionOf(const CaseField& field)
{
    if (const auto* input = std::get_if<Input>(&field)) {
        return toQString(Describe(*input).caption);
    }
    if (const auto* check = std::get_if<CheckInput>(&field)) {
        return toQString(Describe(*check).caption);
    }
    return toQString(Describe(std::get<TitleField>(field)).caption);
}

QString quoted(const std::string& text)
{
    return QStringLiteral("“%1”").arg(toQString(text));
}

QString lines(const Problem& problem)
{
    if (problem.first_line == problem.last_line) {
        return QStringLiteral("第 %1 行").arg(problem.first_line);
    }
    return QStringLiteral("第 %1 至 %2 行").arg(problem.first_line).arg(problem.last_line);
}

QString body(const Problem& problem)
{
    const QString value = quoted(problem.value);
    switch (problem.kind) {
        case ProblemKind::UnknownKey:
        case ProblemKind::UnknownColumn:
            return QStringLiteral("%1不是已知的输入项。").arg(value);
        case ProblemKind::RepeatedKey:
        case ProblemKind::RepeatedColumn:
            return QStringLiteral("%1给出了两次。").arg(value);
        case ProblemKind::NotKeyText:
            return QStringLiteral("%1不是“名称=内容”的形式。").arg(value);
        case ProblemKind::MalformedRow:
            return lines(problem) + QStringLiteral("的引号不成对，无法读出各项内容。");
        case ProblemKind::FieldCount:
            return lines(problem) + QStringLiteral("有 %1 项，与标题行的 %2 项不符。")
                                        .arg(toQString(problem.value))
                                        .arg(problem.expected);
        case ProblemKind::ConcreteGrade:
            return QStringLiteral("%1不是可选的等级（%2）。")
                .arg(value, toQString(ConcreteGradeNameList()).replace(QStringLiteral(", "), QStringLiteral("、")));
        case ProblemKind::NotANumber:
            return QStringLiteral("%1不是有效的数值。").arg(value);
        case ProblemKind::TooLarge:
            return QStringLiteral("%1数值过大。").arg(value);
        case ProblemKind::Negative:
            return QStringLiteral("%1为负数，请填写其绝对值。").arg(value);
        case ProblemKind::NotPositive:
            return QStringLiteral("%1须大于零。").arg(value);
        case ProblemKind::Environment:
            return QStringLiteral("%1不是环境类别，请选 一、二a、二b、三a 或 三b。").arg(value);
        case ProblemKind::Section:
            return QStringLiteral("%1不是标准型钢截面。").arg(value);
    }
    return {};
}

}  // namespace

QString problemText(const Problem& problem)
{
    QString text = body(problem);
    if (problem.field) {
        text = captionOf(*problem.field) + QStringLiteral("：") + text;
    }
    if (!problem.file.empty()) {
        text = toQString(problem.file) + QStringLiteral("：") + text;
    }
    return text;
}

}  // namespace srcbeam::ui
