#pragma once
// The inputs of both calculations, described once. The windows find their
// controls here, the command its keys, the batch its columns, the help and the
// manual page their key lists, and the beam file its names.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "calc/table_lookup.h"

namespace srcbeam {

// In the order the calculations read them: the capacity run reads the first
// fourteen, the serviceability run the last three.
enum class Input {
    Depth,
    Width,
    TopBarCount,
    TopBarDiameter,
    BottomBarCount,
    BottomBarDiameter,
    SteelDepth,
    FlangeWidth,
    FlangeThickness,
    WebThickness,
    TensionFlangeCover,
    CompressionFlangeCover,
    ConcreteGrade,
    SteelGrade,
    ShortTermMoment,
    LongTermMoment,
    Span,
};

enum class Window { Main, Crack };

// How the calculation takes the text: as a number, as a position in the
// concrete grade list, or as the steel grade text itself.
enum class InputKind { Number, ConcreteGrade, SteelGrade };

struct InputInfo {
    Input input;
    std::string_view key;      // command key, CSV column, beam-file name
    std::string_view symbol;   // as in the formulas
    Window window;             // where it is typed
    std::string_view control;  // object name of the window's control
    InputKind kind;
    std::string_view unit;         // as typed; empty for counts and grades
    std::string_view defaultText;  // the control's text at start, used when absent
    std::string_view description;  // English, for --help and the manual page
    std::string_view caption;      // Chinese, for the calculation sheet and dialogs
};

inline constexpr std::array InputTable{
    InputInfo{Input::Depth, "h", "h", Window::Main, "LabeledEdit1", InputKind::Number, "mm", "",
              "overall depth of the concrete section", "截面高度"},
    InputInfo{Input::Width, "b", "b", Window::Main, "LabeledEdit2", InputKind::Number, "mm", "",
              "width of the concrete section", "截面宽度"},
    InputInfo{Input::TopBarCount, "top-count", "n'", Window::Main, "ComboBox3", InputKind::Number, "", "2",
              "number of top bars", "上排钢筋根数"},
    InputInfo{Input::TopBarDiameter, "top-diameter", "d'", Window::Main, "ComboBox4", InputKind::Number, "mm", "12",
              "diameter of the top bars", "上排钢筋直径"},
    InputInfo{Input::BottomBarCount, "bottom-count", "n", Window::Main, "ComboBox5", InputKind::Number, "", "2",
              "number of bottom bars", "下排钢筋根数"},
    InputInfo{Input::BottomBarDiameter, "bottom-diameter", "d", Window::Main, "ComboBox6", InputKind::Number, "mm",
              "20", "diameter of the bottom bars", "下排钢筋直径"},
    InputInfo{Input::SteelDepth, "hs", "hs", Window::Main, "LabeledEdit5", InputKind::Number, "mm", "",
              "height of the steel section", "型钢高度"},
    InputInfo{Input::FlangeWidth, "bs", "bs", Window::Main, "LabeledEdit6", InputKind::Number, "mm", "", "flange width",
              "型钢翼缘宽度"},
    InputInfo{Input::FlangeThickness, "tf", "tf", Window::Main, "LabeledEdit7", InputKind::Number, "mm", "",
              "flange thickness", "翼缘厚度"},
    InputInfo{Input::WebThickness, "tw", "tw", Window::Main, "LabeledEdit8", InputKind::Number, "mm", "",
              "web thickness", "腹板厚度"},
    InputInfo{Input::TensionFlangeCover, "as", "as", Window::Main, "LabeledEdit9", InputKind::Number, "mm", "",
              "tension flange to bottom face", "受拉型钢翼缘到混凝土边缘的距离"},
    InputInfo{Input::CompressionFlangeCover, "as-prime", "as'", Window::Main, "LabeledEdit10", InputKind::Number, "mm",
              "", "compression flange to top face", "受压型钢翼缘到混凝土边缘的距离"},
    InputInfo{Input::ConcreteGrade, "concrete", "", Window::Main, "ComboBox1", InputKind::ConcreteGrade, "", "C25",
              "concrete grade", "混凝土强度等级"},
    InputInfo{Input::SteelGrade, "steel", "", Window::Main, "ComboBox2", InputKind::SteelGrade, "", "Q235",
              "steel grade of the steel section", "型钢钢号"},
    InputInfo{Input::ShortTermMoment, "ms", "Ms", Window::Crack, "LabeledEdit1", InputKind::Number, "kN.m", "",
              "short-term load moment", "荷载短期效应弯矩"},
    InputInfo{Input::LongTermMoment, "ml", "Ml", Window::Crack, "LabeledEdit2", InputKind::Number, "kN.m", "",
              "long-term load moment", "荷载长期效应弯矩"},
    InputInfo{Input::Span, "span", "L", Window::Crack, "LabeledEdit3", InputKind::Number, "m", "", "span", "计算跨度"},
};

inline constexpr std::size_t InputCount = InputTable.size();
static_assert(InputCount == static_cast<std::size_t>(Input::Span) + 1, "one row per input");

// The table is in enumeration order, so an input is its own row index.
[[nodiscard]] constexpr const InputInfo& Describe(Input input) noexcept
{
    return InputTable[static_cast<std::size_t>(input)];
}

[[nodiscard]] constexpr std::size_t Index(Input input) noexcept
{
    return static_cast<std::size_t>(input);
}

[[nodiscard]] constexpr std::optional<Input> FindInput(std::string_view key) noexcept
{
    return FindRowByKey(InputTable, &InputInfo::input, key);
}

// The serviceability run follows the capacity run in the command and the
// batch only when one of these is given.
[[nodiscard]] constexpr bool IsLoad(Input input) noexcept
{
    return Describe(input).window == Window::Crack;
}

static_assert(RowsFollowEnumeration(InputTable, &InputInfo::input), "the table follows the enumeration");

}  // namespace srcbeam
