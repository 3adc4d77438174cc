/*
 * Turns a Problem, which carries facts only, into sentences. ChineseText picks a body by the
 * problem's kind and then puts the field's caption and the file in front of it, while
 * CheckProblemText builds one English sentence for a subset of the kinds. Chinese bodies shorten
 * the text at fault through MessageExcerpt; the English sentences quote it whole. Nothing is kept
 * between calls.
 */
#include "calc/problem_text.h"

#include <algorithm>

#include "calc/decimal_separator.h"
#include "calc/materials.h"

namespace srcbeam {
namespace {

std::string CaptionOf(const CaseField& field)
{
    if (const auto* input = std::get_if<Input>(&field)) {
        return std::string(Describe(*input).caption);
    }
    if (const auto* check = std::get_if<CheckInput>(&field)) {
        return std::string(Describe(*check).caption);
    }
    // The last alternative is fetched without a test, so a further type added to CaseField would
    // make std::get throw here until it gets its own branch.
    return std::string(Describe(std::get<TitleField>(field)).caption);
}

std::string ChineseQuoted(std::string_view text)
{
    return "“" + MessageExcerpt(text) + "”";
}

std::string Lines(const Problem& problem)
{
    // A quoted CSV field may contain line breaks, so one row can span lines: 3 and 5 give "第 3 至 5
    // 行", 3 and 3 give "第 3 行".
    if (problem.first_line == problem.last_line) {
        return "第 " + std::to_string(problem.first_line) + " 行";
    }
    return "第 " + std::to_string(problem.first_line) + " 至 " + std::to_string(problem.last_line) + " 行";
}

// The grade list as a Chinese list: "C20、C25、…".
std::string ChineseGradeList()
{
    std::string list = ConcreteGradeNameList();
    constexpr std::string_view comma = ", ";
    // The search resumes at the replaced spot. That cannot loop, because the inserted "、" contains
    // no ", " to be found again.
    for (auto at = list.find(comma); at != std::string::npos; at = list.find(comma, at)) {
        list.replace(at, comma.size(), "、");
    }
    return list;
}

std::string ChineseBody(const Problem& problem)
{
    const std::string value = ChineseQuoted(problem.value);
    // There is no default case, so a compiler can warn when a new kind has no wording; the empty
    // return below serves only values outside the enumeration.
    switch (problem.kind) {
        case ProblemKind::UnknownKey:
        case ProblemKind::UnknownColumn:
            return value + "不是已知的输入项。";
        case ProblemKind::RepeatedKey:
        case ProblemKind::RepeatedColumn:
            return value + "给出了两次。";
        case ProblemKind::NotKeyText:
            return value + "不是“名称=内容”的形式。";
        case ProblemKind::MalformedRow:
            return Lines(problem) + "的引号不成对，无法读出各项内容。";
        case ProblemKind::FieldCount:
            // For this kind the value holds the row's field count as text, so it goes in without
            // quotes: "7" against an expected 9 reads "有 7 项，与标题行的 9 项不符".
            return Lines(problem) + "有 " + problem.value + " 项，与标题行的 " + std::to_string(problem.expected) +
                   " 项不符。";
        case ProblemKind::ConcreteGrade:
            return value + "不是可选的等级（" + ChineseGradeList() + "）。";
        case ProblemKind::NotANumber:
            return value + "不是有效的数值。";
        case ProblemKind::TooLarge:
            return value + "数值过大。";
        case ProblemKind::Negative:
            return value + "为负数，请填写其绝对值。";
        case ProblemKind::NotPositive:
            return value + "须大于零。";
        case ProblemKind::Environment:
            return value + "不是环境类别，请选 一、二a、二b、三a 或 三b。";
        case ProblemKind::Section:
            return value + "不是标准型钢截面。";
    }
    return {};
}

// Check texts are quoted whole, as the conversion quotes them.
std::string QuotedWhole(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

}  // namespace

std::string MessageExcerpt(std::string_view text)
{
    constexpr int longest = 64;
    std::size_t end = 0;
    // Counts characters but advances in bytes, so the cut never splits a well-formed one. 64
    // Chinese characters of three bytes each pass whole at 192 bytes; a 65th is replaced by "…".
    for (int count = 0; count < longest && end < text.size(); ++count) {
        // A byte that begins no well-formed character counts as one.
        end += std::max<std::size_t>(1, Utf8CharacterLength(text.substr(end)));
    }
    return end < text.size() ? std::string(text.substr(0, end)) + "…" : std::string(text);
}

std::string ChineseText(const Problem& problem)
{
    // The message grows from the inside out: body, then caption, then file, each new part going in
    // front. The order of these steps is therefore the reverse of the reading order.
    std::string text = ChineseBody(problem);
    if (problem.field) {
        text = CaptionOf(*problem.field) + "：" + text;
    }
    if (!problem.file.empty()) {
        // A CSV row's lines are in its body.
        const bool lineInBody = problem.kind == ProblemKind::MalformedRow || problem.kind == ProblemKind::FieldCount;
        // Only the first line is named here, and a first line of 0 means that no line is known.
        // With an empty file name this whole step is skipped, line included.
        const std::string line =
            problem.first_line != 0 && !lineInBody ? "，第 " + std::to_string(problem.first_line) + " 行" : "";
        text = problem.file + line + "：" + text;
    }
    return text;
}

std::string ChecksAfterStopText(std::string_view errorText, std::optional<Input> input)
{
    const std::string where = input ? "主窗口的计算在读取" + std::string(Describe(*input).caption) + "时中止"
                                    : std::string("主窗口的计算中止");
    // The error text is appended as it came, without MessageExcerpt, so its length is up to the
    // caller.
    return where + "，无法验算：" + std::string(errorText);
}

std::string UnlistedGradeNote(std::string_view text)
{
    return "混凝土强度等级“" + MessageExcerpt(text) + "”不是可选的等级，按 " +
           std::string(ConcreteGrades.front().name) + " 取值。";
}

// The environment sentence names its field itself and ignores the key. A kind added to the
// enumeration lands in the default and yields no text, without any compiler warning about the
// missing case.
std::optional<std::string> CheckProblemText(const Problem& problem)
{
    const std::string key = problem.field ? std::string(KeyOf(*problem.field)) : std::string();
    switch (problem.kind) {
        case ProblemKind::NotANumber:
            return key + ": " + QuotedWhole(problem.value) + " is not a valid floating point value";
        case ProblemKind::TooLarge:
            return key + ": " + QuotedWhole(problem.value) + " is too large";
        case ProblemKind::Negative:
            return key + ": " + QuotedWhole(problem.value) + " is negative; give the magnitude";
        case ProblemKind::NotPositive:
            return key + ": " + QuotedWhole(problem.value) + " is not positive";
        case ProblemKind::Environment:
            return "environment must be 一, 二a, 二b, 三a, 三b, 1, 2a, 2b, 3a or 3b, not " + QuotedWhole(problem.value);
        default:
            return std::nullopt;
    }
}

}  // namespace srcbeam
