/*
 * Turns a SweepProblem into one sentence, in English or in Chinese. Both functions switch on the
 * problem's kind and paste in just the fields that kind needs, so whoever reports a problem must
 * fill those beforehand; the others can keep their defaults, since they never reach the sentence.
 * A missing input is not an error: it stands for the standard section. Small helpers quote the
 * text at fault and name the part of the range it came from.
 */
#include <cstddef>
#include <string_view>

#include "calc/materials.h"
#include "sections/section_inputs.h"
#include "study/sweep.h"

namespace srcbeam::study {
namespace {

// Adds the quotes without escaping, so a quote inside the text stays as it is and an empty text
// shows as ''.
std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// An empty input selects the section's key. The result is an owned string so that the messages can
// be built with +.
std::string KeyText(const SweepProblem& problem)
{
    return std::string(problem.input ? Describe(*problem.input).key : sections::SectionKey);
}

// The window's quotation marks around a text as typed.
std::string ChineseQuoted(std::string_view text)
{
    return "“" + std::string(text) + "”";
}

// The name goes between the caption and the quoted text in the message for a value that is not a
// number; no other kind uses it.
std::string ChinesePartName(RangePart part)
{
    switch (part) {
        case RangePart::From:
            return "起点";
        case RangePart::To:
            return "终点";
        case RangePart::Step:
            return "步长";
        case RangePart::Value:
            return "取值";
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can warn
    // when a new part is left out of the switch.
    return {};
}

// The grade list as a Chinese enumeration: C20、C25、...
std::string ChineseGradeList()
{
    std::string list = ConcreteGradeNameList();
    // Each ", " gives way to the Chinese enumeration comma: in "C20, C25" it is found at 3 and the
    // list becomes "C20、C25". The search resumes at the same position and still ends, because the
    // replacement holds no ", " itself.
    for (std::size_t at = list.find(", "); at != std::string::npos; at = list.find(", ", at)) {
        list.replace(at, 2, "、");
    }
    return list;
}

// The words must fit before " of KEY": a bad step reads "(STEP of KEY)", a bad list entry "(a
// value of KEY)".
std::string PartText(RangePart part)
{
    switch (part) {
        case RangePart::From:
            return "FROM";
        case RangePart::To:
            return "TO";
        case RangePart::Step:
            return "STEP";
        case RangePart::Value:
            return "a value";
    }
    return {};
}

}  // namespace

// Every kind has its own case, so the empty text after the switch is not returned for any
// enumerator. A new kind needs a case here and in ChineseText.
std::string EnglishText(const SweepProblem& problem)
{
    const std::string key = KeyText(problem);
    switch (problem.kind) {
        case SweepProblemKind::NotANumber:
            return Quoted(problem.found) + " is not a number (" + PartText(problem.part) + " of " + key + ")";
        // Here count is the number of values the range would take, and the limit is MaxPoints.
        case SweepProblemKind::TooManyValues:
            return key + " would take " + std::to_string(problem.count) + " values, more than " +
                   std::to_string(MaxPoints);
        case SweepProblemKind::NotAGrade:
            return "concrete must be one of " + ConcreteGradeNameList() + ", not " + Quoted(problem.found);
        case SweepProblemKind::GradeStepNotWhole:
            return "the step of concrete counts grades and must be a whole number, not " + Quoted(problem.found);
        case SweepProblemKind::ZeroStep:
            return "the step of " + key + " must not be 0";
        // From 100 to 200 by -10 this reads "a step of -10 never reaches 200 from 100". The three
        // texts are pasted as they stand in the problem, not formatted again.
        case SweepProblemKind::WrongDirection:
            return "a step of " + problem.step + " never reaches " + problem.to + " from " + problem.from;
        // The example list uses the problem's own separator, so with "," it reads KEY=Q235,Q345.
        // If listSeparator is left empty, the two grades run together.
        case SweepProblemKind::NoRange:
            return key + " takes no range; give a list of values such as " + key + "=Q235" + problem.listSeparator +
                   "Q345";
        case SweepProblemKind::LeavesNumbers:
            return "the range of " + key + " leaves the range of numbers";
        case SweepProblemKind::NoValues:
            return "no values given for " + key;
        case SweepProblemKind::NotASteelGrade:
            return "steel must be Q235 or Q345, not " + Quoted(problem.found);
        // The section table's words are the whole message, so an empty reason gives an empty text.
        case SweepProblemKind::Section:
            return problem.reason;
        case SweepProblemKind::NotKeyValues:
            return "--sweep needs KEY=FROM:TO:STEP or KEY=V1" + problem.listSeparator + "V2...";
        case SweepProblemKind::SectionRange:
            return "section takes a list of sections or a series such as section=HN, not a range";
        case SweepProblemKind::UnknownKey:
            return "unknown key " + Quoted(problem.found);
        case SweepProblemKind::RangeForm:
            return "the range of " + key + " must be FROM:TO:STEP, not " + Quoted(problem.found);
        case SweepProblemKind::SearchedTwice:
            return key + " is given twice: fixed or searched, not both";
        case SweepProblemKind::SectionWithDimension:
            return "a searched section sets hs, bs, tw and tf; " + key + " cannot be given beside it";
        // Here count is the limit itself, unlike in TooManyValues, where it is the number that
        // went over.
        case SweepProblemKind::TooManyCandidates:
            return "the search would take more than " + std::to_string(problem.count) +
                   " candidates; fix some inputs or take fewer values";
    }
    return {};
}

// Follows the same kinds as EnglishText but names the input by its caption instead of its key, and
// some sentences carry less detail: a wrong direction is told without its numbers.
std::string ChineseText(const SweepProblem& problem)
{
    const std::string caption = problem.input ? std::string(Describe(*problem.input).caption) : "型钢截面";
    const std::string found = ChineseQuoted(problem.found);
    switch (problem.kind) {
        case SweepProblemKind::NotANumber:
            return caption + "的" + ChinesePartName(problem.part) + found + "不是数值";
        case SweepProblemKind::TooManyValues:
            return "取值点数 " + std::to_string(problem.count) + " 超过上限 " + std::to_string(MaxPoints);
        case SweepProblemKind::NotAGrade:
            return "混凝土强度等级应为 " + ChineseGradeList() + " 之一，而不是" + found;
        case SweepProblemKind::GradeStepNotWhole:
            return "混凝土强度等级的步长是等级个数，应为整数，而不是" + found;
        case SweepProblemKind::ZeroStep:
            return "步长不能为 0";
        case SweepProblemKind::WrongDirection:
            return "步长的方向与从起点到终点的方向相反";
        case SweepProblemKind::NoRange:
            return caption + "不能按范围取值，请给出取值列表";
        case SweepProblemKind::LeavesNumbers:
            return "取值超出数值范围";
        case SweepProblemKind::NoValues:
            return "没有给出取值";
        case SweepProblemKind::NotASteelGrade:
            return "型钢钢号应为 Q235 或 Q345，而不是" + found;
        case SweepProblemKind::Section:
            return problem.chineseReason;
        // Both kinds get the same advice, the form of a range, without the text at fault.
        case SweepProblemKind::NotKeyValues:
        case SweepProblemKind::RangeForm:
            return "范围应写作 起点:终点:步长";
        case SweepProblemKind::SectionRange:
            return "型钢截面不能按范围取值，请给出截面列表或系列代号（如 HN）";
        case SweepProblemKind::UnknownKey:
            return "未知的输入" + found;
        case SweepProblemKind::SearchedTwice:
            return caption + "给出了两次：应为固定值或搜索范围之一";
        case SweepProblemKind::SectionWithDimension:
            return "搜索型钢截面时由截面确定 hs、bs、tw、tf，不能另给" + caption;
        case SweepProblemKind::TooManyCandidates:
            return "搜索的组合数超过上限 " + std::to_string(problem.count) + "，请固定部分输入或减少取值";
    }
    return {};
}

}  // namespace srcbeam::study
