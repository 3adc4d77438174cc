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
// wrong with the text quoted whole.
[[nodiscard]] std::string ChineseText(const Problem& problem);

// Before the problem of a check text, where the study says why it cannot run.
inline constexpr std::string_view CheckTextsProblemLead = "验算输入有误：";

// A calculation sheet asked for before the main window has calculated.
inline constexpr std::string_view SheetBeforeRunText = "请先在主窗口中按“计算”，计算书描述最近一次计算的截面。";

// The English sentence for a problem of a check text (not a number, too
// large, negative, not positive, no environment class); none for other kinds.
[[nodiscard]] std::optional<std::string> CheckProblemText(const Problem& problem);

}  // namespace srcbeam
