#include "cli/command_line.h"

#include "calc/decimal_separator.h"
#include "calc/materials.h"
#include "calc/results.h"
#include "cli/exit_status.h"

namespace srcbeam::cli {
namespace {

constexpr std::string_view SeparatorOption = "--decimal-separator=";
constexpr std::string_view CsvOption = "--csv";
constexpr std::string_view SweepOption = "--sweep";
constexpr std::string_view PlotOption = "--plot";

std::string Quoted(std::string_view text)
{
    std::string quoted = "'";
    quoted += text;
    quoted += '\'';
    return quoted;
}

void AddKey(Invocation& invocation, std::string_view arg)
{
    const auto equals = arg.find('=');
    if (equals == std::string_view::npos) {
        throw UsageError("argument " + Quoted(arg) + " is not KEY=TEXT");
    }
    const std::string_view name = arg.substr(0, equals);
    if (const auto check = FindCheckInput(name)) {
        if (invocation.checks.Has(*check)) {
            throw UsageError("key " + Quoted(name) + " given twice");
        }
        invocation.checks.Set(*check, std::string(arg.substr(equals + 1)));
        return;
    }
    const auto input = FindInput(name);
    if (!input) {
        throw UsageError("unknown key " + Quoted(name));
    }
    if (invocation.inputs.Has(*input)) {
        throw UsageError("key " + Quoted(name) + " given twice");
    }
    const std::string_view text = arg.substr(equals + 1);
    if (Describe(*input).kind == InputKind::ConcreteGrade) {
        if (auto problem = ConcreteTextProblem(text)) {
            throw UsageError(*problem);
        }
    }
    invocation.inputs.Set(*input, std::string(text));
}

// The value of "--option VALUE" or "--option=VALUE" when the argument at i
// is that option; none for any other argument.
std::optional<std::string> OptionValue(const std::vector<std::string_view>& args, std::size_t& i,
                                       std::string_view option)
{
    const std::string_view arg = args[i];
    if (arg == option) {
        if (i + 1 == args.size()) {
            throw UsageError(std::string(option) + " needs a value");
        }
        return std::string(args[++i]);
    }
    if (arg.starts_with(option) && arg.substr(option.size()).starts_with("=")) {
        return std::string(arg.substr(option.size() + 1));
    }
    return std::nullopt;
}

void SetOnce(std::optional<std::string>& slot, std::string value, std::string_view option)
{
    if (slot) {
        throw UsageError(std::string(option) + " given twice");
    }
    slot = std::move(value);
}

bool AnyCheckGiven(const CheckTexts& checks)
{
    for (const CheckInputInfo& info : CheckInputTable) {
        if (checks.Has(info.input)) {
            return true;
        }
    }
    return false;
}

void CheckSweepOptions(const Invocation& invocation)
{
    if (invocation.plot_path) {
        if (!invocation.sweep) {
            throw UsageError("--plot draws the charts of a --sweep");
        }
        const std::string& path = *invocation.plot_path;
        if (!path.ends_with(".svg") && !path.ends_with(".png")) {
            throw UsageError("--plot needs a file name ending in .svg or .png, not " + Quoted(path));
        }
    }
    if (invocation.sweep) {
        if (invocation.csv_path) {
            throw UsageError("--sweep and --csv cannot be combined");
        }
        const std::string_view key = std::string_view(*invocation.sweep).substr(0, invocation.sweep->find('='));
        if (const auto input = FindInput(key); input && invocation.inputs.Has(*input)) {
            throw UsageError("key " + Quoted(key) + " given both as KEY=TEXT and in --sweep");
        }
    } else if (AnyCheckGiven(invocation.checks)) {
        throw UsageError("the design actions and limits are used with --sweep");
    }
}

// One help line per table row: the key, what it is, the unit and the text
// used when it is absent.
std::string KeyLines()
{
    std::string lines;
    for (const InputInfo& info : InputTable) {
        std::string line = "  " + std::string(info.key);
        line.resize(20, ' ');
        line += info.description;
        if (!info.unit.empty()) {
            line += ", ";
            line += info.unit;
        }
        if (info.kind == InputKind::ConcreteGrade) {
            line += ": " + ConcreteGradeNameList() + " or a signed list position";
        }
        line += info.defaultText.empty() ? " (empty)" : " (" + std::string(info.defaultText) + ")";
        lines += line + "\n";
    }
    return lines;
}

std::string CheckKeyLines()
{
    std::string lines;
    for (const CheckInputInfo& info : CheckInputTable) {
        std::string line = "  " + std::string(info.key);
        line.resize(20, ' ');
        lines += line + std::string(info.description) + "\n";
    }
    return lines;
}

std::string ResultNames()
{
    std::string names;
    for (const ResultInfo& info : ResultTable) {
        names += names.empty() ? "" : ", ";
        names += std::string(info.key) + " (" + std::string(info.unit) + ")";
    }
    return names;
}

}  // namespace

std::optional<std::string> ConcreteTextProblem(std::string_view text)
{
    if (ConcreteGradePositionOf(text)) {
        return std::nullopt;
    }
    return "concrete must be " + ConcreteGradeNameList() + " or a list position, not " + Quoted(text);
}

Invocation ParseCommandLine(const std::vector<std::string_view>& args)
{
    Invocation invocation;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            invocation.help = true;
        } else if (arg == "--state") {
            invocation.print_state = true;
        } else if (arg.starts_with(SeparatorOption)) {
            const std::string_view character = arg.substr(SeparatorOption.size());
            if (character.empty() || Utf8CharacterLength(character) != character.size()) {
                throw UsageError("--decimal-separator needs exactly one character, got " + Quoted(character));
            }
            invocation.decimal_separator = std::string(character);
        } else if (arg == CsvOption || (arg.starts_with(CsvOption) && arg.substr(CsvOption.size()).starts_with("="))) {
            if (invocation.csv_path) {
                throw UsageError("--csv given twice");
            }
            if (arg == CsvOption) {
                if (i + 1 == args.size()) {
                    throw UsageError("--csv needs a file name, or - for standard input");
                }
                invocation.csv_path = std::string(args[++i]);
            } else {
                invocation.csv_path = std::string(arg.substr(CsvOption.size() + 1));
            }
        } else if (const auto sweep = OptionValue(args, i, SweepOption)) {
            SetOnce(invocation.sweep, *sweep, SweepOption);
        } else if (const auto plot = OptionValue(args, i, PlotOption)) {
            SetOnce(invocation.plot_path, *plot, PlotOption);
        } else if (arg.starts_with("-") && arg.find('=') == std::string_view::npos) {
            throw UsageError("unknown option " + Quoted(arg));
        } else {
            AddKey(invocation, arg);
        }
    }
    CheckSweepOptions(invocation);
    if (invocation.csv_path) {
        for (const InputInfo& info : InputTable) {
            if (invocation.inputs.Has(info.input)) {
                throw UsageError("--csv takes its inputs from the file, not from KEY=TEXT arguments");
            }
        }
    }
    return invocation;
}

std::string HelpText()
{
    return R"(Usage: srcbeam-calc [--state] [--decimal-separator=C] KEY=TEXT ...
       srcbeam-calc [--decimal-separator=C] --csv FILE
       srcbeam-calc [--decimal-separator=C] --sweep KEY=FROM:TO:STEP
                    [--plot FILE.svg] KEY=TEXT ...

Checks one steel-reinforced concrete beam headless: the bending and shear
capacity and, when a load is given, the crack width, long-term stiffness and
mid-span deflection. Each invocation starts from a fresh beam state.

Keys, in the order the calculation reads them (text used when absent):
)" + KeyLines() +
           R"(Every text goes to the calculation unchanged, as a window field's text would.
When any of the loads is given and the capacity run did not fail, the
serviceability calculation runs on the same state (absent loads are empty).

Options:
  --state                  after the results, print every beam-state field
                           as state.FIELD=VALUE in declaration order
  --decimal-separator=C    the decimal separator of both conversions
                           (default: the system locale's)
  --csv FILE               batch mode: one beam per CSV row, FILE or - for
                           standard input; header row of the keys above
  --sweep KEY=FROM:TO:STEP
  --sweep KEY=V1,V2,...    parametric study: the calculation at every value
                           of KEY (at most 10000), one CSV row each, in the
                           columns of --csv; the values are FROM + i*STEP
                           up to TO, or the list (';' between the values when
                           ',' is the decimal separator); the concrete grade
                           steps through its list (concrete=C20:C35)
  --plot FILE.svg|FILE.png with --sweep, also one chart per result, written
                           as FILE-RESULT.svg or FILE-RESULT.png
  --help                   show this text

Design checks, with --sweep (ratio columns and a verdict column):
)" + CheckKeyLines() +
           R"(
Output: one line NAME=TEXT per result written, in the order written:
)" + ResultNames() +
           R"(.
The bending text is the neutral-axis message when the compression zone ends
above the steel section.

Exit status: 0 success; 1 a calculation error (its text on standard error,
the results written before it and the state still printed); 2 a usage error.
In batch mode, 1 when any row failed; with --sweep, 1 when any point failed,
and 3 when a chart file cannot be written.
)";
}

}  // namespace srcbeam::cli
