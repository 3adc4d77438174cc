#include <string_view>

#include "calc/materials.h"
#include "sections/section_inputs.h"
#include "study/sweep.h"

namespace srcbeam::study {
namespace {

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

std::string KeyText(const SweepProblem& problem)
{
    return std::string(problem.input ? Describe(*problem.input).key : sections::SectionKey);
}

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

std::string EnglishText(const SweepProblem& problem)
{
    const std::string key = KeyText(problem);
    switch (problem.kind) {
        case SweepProblemKind::NotANumber:
            return Quoted(problem.found) + " is not a number (" + PartText(problem.part) + " of " + key + ")";
        case SweepProblemKind::TooManyValues:
            return key + " would take " + std::to_string(problem.count) + " values, more than " +
                   std::to_string(MaxPoints);
        case SweepProblemKind::NotAGrade:
            return "concrete must be one of " + ConcreteGradeNameList() + ", not " + Quoted(problem.found);
        case SweepProblemKind::GradeStepNotWhole:
            return "the step of concrete counts grades and must be a whole number, not " + Quoted(problem.found);
        case SweepProblemKind::ZeroStep:
            return "the step of " + key + " must not be 0";
        case SweepProblemKind::WrongDirection:
            return "a step of " + problem.step + " never reaches " + problem.to + " from " + problem.from;
        case SweepProblemKind::NoRange:
            return key + " takes no range; give a list of values such as " + key + "=Q235" + problem.listSeparator +
                   "Q345";
        case SweepProblemKind::LeavesNumbers:
            return "the range of " + key + " leaves the range of numbers";
        case SweepProblemKind::NoValues:
            return "no values given for " + key;
        case SweepProblemKind::NotASteelGrade:
            return "steel must be Q235 or Q345, not " + Quoted(problem.found);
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
    }
    return {};
}

}  // namespace srcbeam::study
