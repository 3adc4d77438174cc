#pragma once
// The errors that end a calculation. Their messages are the texts the user
// sees in the error box.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "calc/inputs.h"

namespace srcbeam {

class Exception : public std::runtime_error {
public:
    // The message is held once, here; what() reads it too, so that a message
    // quoting a long text is not copied again.
    explicit Exception(std::string message, std::optional<Input> input = std::nullopt)
        : std::runtime_error(std::string()), message_(std::move(message)), input_(input)
    {
    }

    [[nodiscard]] const char* what() const noexcept override { return message_.c_str(); }

    // The whole message; unlike what(), it keeps a NUL byte of a quoted text.
    [[nodiscard]] const std::string& Message() const noexcept { return message_; }

    // The input being converted or stored when the error arose; none for a
    // fault in a formula step.
    [[nodiscard]] std::optional<Input> FailedInput() const noexcept { return input_; }
    void SetFailedInput(Input input) noexcept { input_ = input; }

private:
    std::string message_;
    std::optional<Input> input_;
};

// A text that is not a number, or a steel grade that has no strength table.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class EMathError : public Exception {
public:
    using Exception::Exception;
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

// Runs the step that converts and stores one input: an error it raises,
// whether the text is not a number or the stored value overflows, names it.
template <typename Step>
decltype(auto) ReadingInput(Input input, Step&& step)
{
    try {
        return std::forward<Step>(step)();
    } catch (Exception& error) {
        error.SetFailedInput(input);
        throw;
    }
}

enum class Fault { DivisionByZero, InvalidOperation, Overflow };

// Returns the floating-point unit to its start state, then throws the error
// for the fault, so nothing of a failed calculation reaches the next one.
[[noreturn]] void RaiseFault(Fault fault);

// The text the error box shows for an error message: a full stop is added
// when the last character's code is above that of the full stop. A multi-byte
// UTF-8 character ends in a byte above 0x7F, so it always gets one.
[[nodiscard]] std::string ErrorBoxText(std::string_view message);

}  // namespace srcbeam
