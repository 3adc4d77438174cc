#include "calc/errors.h"

#include "calc/fpu_environment.h"

namespace srcbeam {

void RaiseFault(Fault fault)
{
    ResetFloatingPointEnvironment();
    switch (fault) {
        case Fault::DivisionByZero:
            throw EZeroDivide();
        case Fault::InvalidOperation:
            throw EInvalidOp();
        case Fault::Overflow:
            break;
    }
    throw EOverflow();
}

std::string ErrorBoxText(std::string_view message)
{
    std::string text;
    // Room for the full stop, so that a huge message is not copied twice.
    text.reserve(message.size() + 1);
    text = message;
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
        text += '.';
    }
    return text;
}

}  // namespace srcbeam
