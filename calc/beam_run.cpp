/*
 * Keeps the text and number last published for each result, replacing both together.
 */
#include "calc/beam_run.h"

namespace srcbeam {

void ResultRecord::Publish(Result result, std::string_view text, std::optional<double> number)
{
    texts_[Index(result)] = std::string(text);
    numbers_[Index(result)] = number;
}

}  // namespace srcbeam
