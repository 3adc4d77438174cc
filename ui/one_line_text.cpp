#include "ui/one_line_text.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>

namespace srcbeam::ui {
namespace {

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// The box sees every change through its validator, with the cursor just
// behind what was inserted. The text before held no line break, so every
// break lies in the inserted part: its first line is kept, the rest of it
// dropped, and the text after the cursor stays.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override
    {
        const auto firstBreak = std::find_if(input.cbegin(), input.cend(), isLineBreak);
        if (firstBreak != input.cend()) {
            const auto cut = static_cast<int>(firstBreak - input.cbegin());
            const int end = std::max(position, cut);
            input.remove(cut, end - cut);
            position = cut;
        }
        return Acceptable;
    }
};

}  // namespace

void keepOneLine(QLineEdit* edit)
{
    edit->setValidator(new OneLineValidator(edit));
}

}  // namespace srcbeam::ui
