#pragma once
// Why a range or list cannot be studied, as facts: the command words them in
// English (EnglishText), the study window and the page in Chinese
// (ChineseText), naming what varies by its window caption.

#include <optional>
#include <string>

#include "calc/inputs.h"

namespace srcbeam::study {

enum class SweepProblemKind {
    NotANumber,         // found, part
    TooManyValues,      // count
    NotAGrade,          // found: no concrete grade
    GradeStepNotWhole,  // found: the step
    ZeroStep,
    WrongDirection,  // from, to, step
    NoRange,         // an input that takes a list only
    LeavesNumbers,   // a value of the range overflows
    NoValues,
    NotASteelGrade,  // found
    Section,         // reason and chineseReason: the section table's words
    NotKeyValues,    // no "=" in KEY=VALUES
    SectionRange,    // the section given a range
    UnknownKey,      // found: the key
    RangeForm,       // found: the values
    // A design search's space:
    SearchedTwice,         // the input (none: the section) searched twice, or fixed and searched
    SectionWithDimension,  // the input: hs, bs, tw or tf beside a searched section
    TooManyCandidates,     // count: the most a search takes
};

// Which text of a range or list is at fault.
enum class RangePart { From, To, Step, Value };

struct SweepProblem {
    SweepProblemKind kind = SweepProblemKind::NoValues;
    std::optional<Input> input;  // what varies; none for the standard section
    RangePart part = RangePart::Value;
    std::string found;  // the text at fault
    std::string from;
    std::string to;
    std::string step;
    unsigned long long count = 0;  // the values a range would take
    std::string listSeparator;     // between the values of a list where it was given
    std::string reason;            // the section table's words
    std::string chineseReason;
};

// The problem in the command's words.
[[nodiscard]] std::string EnglishText(const SweepProblem& problem);
// The problem in the study window's words.
[[nodiscard]] std::string ChineseText(const SweepProblem& problem);

}  // namespace srcbeam::study
