#pragma once
// The errors that end a calculation. Their messages are the texts the user
// sees in the error box.

#include <stdexcept>
#include <string>
#include <string_view>

namespace srcbeam {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}

    // The whole message; unlike what(), it keeps a NUL byte of a quoted text.
    [[nodiscard]] const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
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

enum class Fault { DivisionByZero, InvalidOperation, Overflow };

// Returns the floating-point unit to its start state, then throws the error
// for the fault, so nothing of a failed calculation reaches the next one.
[[noreturn]] void RaiseFault(Fault fault);

// The text the error box shows for an error message: a full stop is added
// when the last character's code is above that of the full stop. A multi-byte
// UTF-8 character ends in a byte above 0x7F, so it always gets one.
[[nodiscard]] std::string ErrorBoxText(std::string_view message);

}  // namespace srcbeam
