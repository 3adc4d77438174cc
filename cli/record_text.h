#pragma once
// What every output of the command says about a record's failure, worded
// once: the error text and the key of the field it came from.

#include <optional>
#include <string>
#include <string_view>

#include "calc/beam_record.h"

namespace srcbeam::cli {

// The problem that kept the case from running, or the error box text of the
// run that stopped, with a long field text it quotes abbreviated; none when
// the beam ran through.
[[nodiscard]] std::optional<std::string> ErrorText(const BeamRecord& record);

// A batch row's error: ErrorText after the row's line ("line N: "), which a
// malformed row's problem already names; empty when the beam ran through.
[[nodiscard]] std::string RowErrorText(const BeamRecord& record, std::size_t firstLine, std::size_t lastLine);

// The key of the field the error came from: the problem's field or the input
// the stopped run was reading; empty when there is none.
[[nodiscard]] std::string_view ErrorKey(const BeamRecord& record);

// The ratio's text for output: three decimals, or empty when it has no value.
[[nodiscard]] std::string RatioText(const CheckReport& report, Check check);

}  // namespace srcbeam::cli
