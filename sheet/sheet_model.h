#pragma once
// The calculation sheet as one document model, built from the beam state and
// the record of the runs that left it; every renderer (HTML, PDF, Word) draws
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
#include "sheet/sheet_numbers.h"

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
    bool strong = false;  // the conclusion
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
    std::string result;       // rounded for reading
    std::string unit;
    std::string converted;  // the result again in the unit the program shows it in ("578.2 kN·m"), or empty
    double stored = 0.0;    // the value of the beam state the result shows
};

struct Steps {
    std::vector<Step> steps;
};

// Where a run stopped, and why, in the error box's words.
struct Stop {
    std::string text;
};

// The section's stored dimensions in mm, which the drawing is scaled from;
// complete only when the run read every one of them.
struct SectionSize {
    double depth = 0, width = 0, steelDepth = 0, flangeWidth = 0, flangeThickness = 0, webThickness = 0,
           tensionCover = 0, compressionCover = 0, topDiameter = 0, bottomDiameter = 0, topCount = 0, bottomCount = 0;
    bool complete = false;
};

// The cross-section drawing with the typed values beside the symbols and the
// bar counts of both rows (0 when not read, or more than can be drawn).
struct Drawing {
    std::string depth, width, steelDepth, flangeWidth, flangeThickness, webThickness, tensionCover, compressionCover,
        topBars, bottomBars;
    int topCount = 0;
    int bottomCount = 0;
    SectionSize size;
};

using Block = std::variant<Paragraph, Table, Steps, Stop, Drawing>;

struct Section {
    std::string heading;
    std::vector<Block> blocks;
};

struct SheetDocument {
    std::string title;
    std::string header;             // project and member, at the head of every page
    Table titleBlock;               // without a header row: caption, text, caption, text
    std::string program;            // name and version
    std::vector<Section> sections;  // the summary first, with the conclusion
    std::string conclusion;
};

[[nodiscard]] SheetDocument BuildSheet(const SheetSource& source);

}  // namespace srcbeam::sheet
