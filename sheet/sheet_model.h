#pragma once
// The calculation sheet as one document model, built from the beam state and
// the record of the runs that left it; every renderer (HTML, PDF, ODT) draws
// this model, so a number is formatted once, here. Plain C++.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calc/beam_record.h"
#include "calc/beam_state.h"
#include "calc/design_checks.h"
#include "calc/recorded_run.h"
#include "calc/title_block.h"

namespace srcbeam::sheet {

// What the sheet describes: the last capacity run and, when the
// serviceability run followed on that section, that run too.
struct SheetSource {
    TitleBlock title;
    CheckSettings checks;
    const TBeamState& state;
    const RunRecord& capacity;
    const RunRecord* serviceability = nullptr;
};

// The sheet of a record that ran: its title texts, check settings, state and
// runs. The record must outlive the source.
[[nodiscard]] SheetSource SourceOf(const BeamRecord& record);

struct Paragraph {
    std::string text;
};

struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// One calculation step: symbol = formula = numbers substituted = result.
// The substituted form uses only numbers, + − × / and brackets, so it can be
// evaluated to check it against the stored value.
struct Step {
    std::string caption;
    std::string symbol;
    std::string formula;
    std::string substituted;  // empty when the step takes a value without a formula
    std::string result;       // rounded for reading, or a result text exactly as the window shows it
    std::string unit;
    double stored = 0.0;  // the value of the beam state the result shows
};

struct Steps {
    std::vector<Step> steps;
};

// Where a run stopped, and why, in the error box's words.
struct Stop {
    std::string text;
};

// The cross-section drawing with the typed values beside the symbols.
struct Drawing {
    std::string depth, width, steelDepth, flangeWidth, flangeThickness, webThickness, tensionCover, compressionCover,
        topBars, bottomBars;
};

using Block = std::variant<Paragraph, Table, Steps, Stop, Drawing>;

struct Section {
    std::string heading;
    std::vector<Block> blocks;
};

struct SheetDocument {
    std::string title;
    std::vector<std::pair<std::string, std::string>> titleBlock;  // caption, text
    std::string program;                                          // name and version
    std::string method;
    std::vector<Section> sections;
    std::string conclusion;
};

[[nodiscard]] SheetDocument BuildSheet(const SheetSource& source);

// A value rounded for reading: four significant digits, the decimal
// separator of the result fields, powers of ten written as ×10^n.
[[nodiscard]] std::string Rounded(double value);

}  // namespace srcbeam::sheet
