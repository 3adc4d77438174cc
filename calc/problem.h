#pragma once
// A problem with what a beam was given, as facts: what kind of problem, which
// field, the text at fault, and where it came from. Every reader reports
// problems this way; the command words them in English and the windows in
// Chinese, each in one place, and only the command maps them to exit statuses.

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "calc/design_checks.h"
#include "calc/inputs.h"
#include "calc/title_block.h"

namespace srcbeam {

enum class ProblemKind {
    // An argument or a column: a name that is no field, a field named twice,
    // an argument without "=".
    UnknownKey,
    RepeatedKey,
    NotKeyText,
    UnknownColumn,
    RepeatedColumn,
    // A CSV row that cannot be split into fields, or has another number of
    // fields than the header (value: the number it has; expected: the header's).
    MalformedRow,
    FieldCount,
    // A concrete text that names no position of the grade list.
    ConcreteGrade,
    // A check text: not a number, a number too large for a double, a design
    // action below zero, a limit not above zero, an environment class that
    // does not exist.
    NotANumber,
    TooLarge,
    Negative,
    NotPositive,
    Environment,
    // A section cell that names no standard section (detail: why).
    Section,
};

// Any field a beam can be given.
using CaseField = std::variant<Input, CheckInput, TitleField>;

struct Problem {
    ProblemKind kind = ProblemKind::UnknownKey;
    std::optional<CaseField> field;
    std::string value;  // the text at fault
    std::string file;   // the file it was read from, when it was
    std::size_t first_line = 0;
    std::size_t last_line = 0;  // 0 when not read from lines
    std::size_t expected = 0;   // the header's field count, for FieldCount
    std::string detail;         // the CSV reader's reason, for MalformedRow and Section
};

// Raised by the readers and the validation for a problem that ends what they
// were doing.
class ProblemError : public std::exception {
public:
    explicit ProblemError(Problem problem) : problem_(std::move(problem)) {}
    [[nodiscard]] const Problem& problem() const noexcept { return problem_; }
    [[nodiscard]] const char* what() const noexcept override { return "a beam input cannot be used"; }

private:
    Problem problem_;
};

// The key a field has on the command line, in a CSV header and a beam file.
[[nodiscard]] std::string_view KeyOf(const CaseField& field) noexcept;

}  // namespace srcbeam
