#pragma once
// The words for a problem with a beam's inputs, below every front end: the
// windows and the browser page say it in Chinese, naming each field by its
// caption; the command says a check text's problem in English, naming the
// field by its key.

#include <optional>
#include <string>
#include <string_view>

#include "calc/problem.h"

namespace srcbeam {

// The problem in Chinese: where it was read, the field's caption, what is
// wrong with the text quoted (MessageExcerpt).
[[nodiscard]] std::string ChineseText(const Problem& problem);

// A text as a message quotes it: whole up to 64 characters, else its first 64
// and "…", so that a pasted page or a file's huge field does not become the
// message.
[[nodiscard]] std::string MessageExcerpt(std::string_view text);

// Before the problem of a check text, where the study says why it cannot run.
inline constexpr std::string_view CheckTextsProblemLead = "验算输入有误：";

// A calculation sheet asked for before the main window has calculated.
inline constexpr std::string_view SheetBeforeRunText = "请先在主窗口中按“计算”，计算书描述最近一次计算的截面。";

// Beside the design checks of a run whose grade text named no grade, which
// took the first grade's values as the windows' grade box does.
[[nodiscard]] std::string UnlistedGradeNote(std::string_view text);

// The design checks after the capacity run stopped: which input it was
// reading, when it was reading one, and the error box's text.
[[nodiscard]] std::string ChecksAfterStopText(std::string_view errorText, std::optional<Input> input);

// The English sentence for a problem of a check text (not a number, too
// large, negative, not positive, no environment class); none for other kinds.
[[nodiscard]] std::optional<std::string> CheckProblemText(const Problem& problem);

}  // namespace srcbeam
