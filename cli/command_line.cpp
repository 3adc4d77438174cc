#include "cli/command_line.h"

#include <charconv>
#include <system_error>

#include "calc/decimal_separator.h"
#include "calc/extended.h"
#include "calc/materials.h"
#include "calc/results.h"
#include "cli/exit_status.h"
#include "cli/message_text.h"
#include "cli/section_key.h"
#include "sections/section_inputs.h"

namespace srcbeam::cli {
namespace {

constexpr std::string_view SeparatorOption = "--decimal-separator=";
constexpr std::string_view CsvOption = "--csv";
constexpr std::string_view SheetOption = "--sheet";

std::string Quoted(std::string_view text)
{
    std::string quoted = "'";
    quoted += Abbreviated(text);
    quoted += '\'';
    return quoted;
}

// An option with a value, as "--name VALUE" or "--name=VALUE"; false when
// the argument is another one.
bool TakeOptionValue(std::string_view name, std::string_view needs, const std::vector<std::string_view>& args,
                     std::size_t& i, std::optional<std::string>& value)
{
    const std::string_view arg = args[i];
    if (arg != name && !(arg.starts_with(name) && arg.substr(name.size()).starts_with("="))) {
        return false;
    }
    if (value) {
        throw UsageError(std::string(name) + " given twice");
    }
    if (arg == name) {
        if (i + 1 == args.size()) {
            throw UsageError(std::string(name) + " needs " + std::string(needs));
        }
        value = std::string(args[++i]);
    } else {
        value = std::string(arg.substr(name.size() + 1));
    }
    return true;
}

bool TakeFileOption(std::string_view name, const std::vector<std::string_view>& args, std::size_t& i,
                    std::optional<std::string>& path)
{
    return TakeOptionValue(name, "a file name", args, i, path);
}

// The count of --jobs: a whole number from 1 to MaxJobs, digits only.
std::size_t ThreadCount(std::string_view text)
{
    constexpr std::size_t MaxJobs = 1024;
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (text.empty() || text.front() < '0' || text.front() > '9' || error != std::errc() ||
        end != text.data() + text.size() || count < 1 || count > MaxJobs) {
        throw UsageError("--jobs needs a number of threads from 1 to " + std::to_string(MaxJobs) + ", got " +
                         Quoted(text));
    }
    return count;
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
        if (invocation.json || invocation.sheet_path || invocation.input_path || invocation.save_path) {
            throw UsageError("--sweep writes CSV rows and charts only");
        }
        const std::string_view key = std::string_view(*invocation.sweep).substr(0, invocation.sweep->find('='));
        if (const auto input = FindInput(key); input && invocation.beam.inputs.Has(*input)) {
            throw UsageError("key " + Quoted(key) + " given both as KEY=TEXT and in --sweep");
        }
    }
}

[[noreturn]] void ThrowArgumentProblem(ProblemKind kind, std::string_view text)
{
    Problem problem;
    problem.kind = kind;
    problem.value = std::string(text);
    throw ProblemError(std::move(problem));
}

// A KEY=TEXT argument into the case. Every text goes in as given, an empty
// one too; a concrete text is validated at once, so that it is reported
// before what follows it.
void AddKey(Invocation& invocation, std::string_view arg)
{
    const auto equals = arg.find('=');
    if (equals == std::string_view::npos) {
        ThrowArgumentProblem(ProblemKind::NotKeyText, arg);
    }
    const std::string_view name = arg.substr(0, equals);
    const std::string_view value = arg.substr(equals + 1);
    if (name == sections::SectionKey) {
        if (invocation.section) {
            throw UsageError("key " + Quoted(name) + " given twice");
        }
        invocation.section = std::string(value);
        return;
    }
    const auto field = FindCaseField(name);
    if (!field) {
        ThrowArgumentProblem(ProblemKind::UnknownKey, name);
    }
    BeamCase& beam = invocation.beam;
    if (beam.Has(*field)) {
        ThrowArgumentProblem(ProblemKind::RepeatedKey, name);
    }
    if (const auto* check = std::get_if<CheckInput>(&*field)) {
        beam.checks.Set(*check, std::string(value));
    } else if (const auto* title = std::get_if<TitleField>(&*field)) {
        beam.title[static_cast<std::size_t>(*title)] = std::string(value);
    } else {
        const Input input = std::get<Input>(*field);
        if (Describe(input).kind == InputKind::ConcreteGrade) {
            if (auto problem = ConcreteProblem(value)) {
                throw ProblemError(std::move(*problem));
            }
        }
        beam.inputs.Set(input, std::string(value));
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

// The check and title keys, in the style of the input keys.
std::string ExtraKeyLines()
{
    std::string lines;
    const auto add = [&lines](std::string_view key, std::string_view description, std::string_view unit) {
        std::string line = "  " + std::string(key);
        line.resize(20, ' ');
        line += description;
        if (!unit.empty()) {
            line += ", ";
            line += unit;
        }
        lines += line + "\n";
    };
    for (const CheckInputInfo& info : CheckInputTable) {
        add(info.key, info.description, info.unit);
    }
    for (const TitleFieldInfo& info : TitleFieldTable) {
        add(info.key, info.description, "");
    }
    return lines;
}

std::string CheckNames()
{
    std::string names;
    for (const CheckInfo& info : CheckTable) {
        names += names.empty() ? "" : ", ";
        names += info.key;
    }
    return names;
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

Invocation ParseCommandLine(const std::vector<std::string_view>& args)
{
    Invocation invocation;
    std::optional<std::string> jobs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            invocation.help = true;
        } else if (arg == "--version") {
            invocation.version = true;
        } else if (arg == "--state") {
            invocation.print_state = true;
        } else if (arg.starts_with(SeparatorOption)) {
            const std::string_view character = arg.substr(SeparatorOption.size());
            if (character.empty() || Utf8CharacterLength(character) != character.size()) {
                throw UsageError("--decimal-separator needs exactly one character, got " + Quoted(character));
            }
            if (IsPartOfANumber(character)) {
                throw UsageError("--decimal-separator cannot be " + Quoted(character) +
                                 ": a digit, sign, exponent letter, blank or control character would make "
                                 "numbers ambiguous");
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
        } else if (arg == "--json") {
            invocation.json = true;
        } else if (TakeOptionValue("--jobs", "a number of threads", args, i, jobs)) {
            invocation.jobs = ThreadCount(*jobs);
        } else if (TakeFileOption("--input", args, i, invocation.input_path) ||
                   TakeFileOption("--save", args, i, invocation.save_path) ||
                   TakeOptionValue("--sweep", "KEY=FROM:TO:STEP or KEY=V1,V2,...", args, i, invocation.sweep) ||
                   TakeFileOption("--plot", args, i, invocation.plot_path)) {
            continue;
        } else if (arg == "--check") {
            invocation.check = true;
        } else if (arg == SheetOption ||
                   (arg.starts_with(SheetOption) && arg.substr(SheetOption.size()).starts_with("="))) {
            if (invocation.sheet_path) {
                throw UsageError("--sheet given twice");
            }
            if (arg == SheetOption) {
                if (i + 1 == args.size()) {
                    throw UsageError("--sheet needs a file name (.pdf, .html or .docx)");
                }
                invocation.sheet_path = std::string(args[++i]);
            } else {
                invocation.sheet_path = std::string(arg.substr(SheetOption.size() + 1));
            }
            if (invocation.sheet_path->empty()) {
                throw UsageError("--sheet needs a file name (.pdf, .html or .docx)");
            }
        } else if (arg.starts_with("-") && arg.find('=') == std::string_view::npos) {
            throw UsageError("unknown option " + Quoted(arg));
        } else {
            AddKey(invocation, arg);
        }
    }
    if (invocation.jobs && !invocation.csv_path) {
        throw UsageError("--jobs goes with --csv");
    }
    if (invocation.json && (invocation.check || invocation.sheet_path)) {
        throw UsageError("--json carries no design checks or sheet; use --check and --sheet without it");
    }
    if (invocation.csv_path && (invocation.input_path || invocation.save_path)) {
        throw UsageError("--csv takes its inputs from the file; --input and --save are for one beam");
    }
    CheckSweepOptions(invocation);
    CheckSectionKey(invocation);
    if (invocation.sheet_path && !invocation.csv_path && invocation.sheet_path->ends_with('/')) {
        throw UsageError("--sheet takes a file name; a directory ending in / goes with --csv");
    }
    if (invocation.csv_path) {
        for (const InputInfo& info : InputTable) {
            if (invocation.beam.inputs.Has(info.input)) {
                throw UsageError("--csv takes the beam inputs from the file, not from KEY=TEXT arguments");
            }
        }
    }
    return invocation;
}

std::string UsageText()
{
    return R"(Usage: srcbeam-calc [--state] [--check] [--sheet FILE] [--json] [--decimal-separator=C]
                    [--input BEAMFILE] [--save BEAMFILE] KEY=TEXT ...
       srcbeam-calc [--check] [--sheet DIR/] [--json] [--decimal-separator=C] --csv FILE [KEY=TEXT ...]
       srcbeam-calc [--decimal-separator=C] --sweep KEY=FROM:TO:STEP [--plot FILE.svg] KEY=TEXT ...
       srcbeam-calc --version
)";
}

std::string HelpText()
{
    return UsageText() + R"(
Checks one steel-reinforced concrete beam headless: the bending and shear
capacity and, when a load is given, the crack width, long-term stiffness and
mid-span deflection. Each invocation starts from a fresh beam state.

Keys, in the order the calculation reads them (text used when absent):
)" + KeyLines() +
           R"(  section           a GB/T 11263-2017 hot-rolled H section, HN400×200×8×13
                    (x, X or * for ×, blanks and lower case allowed, H for
                    the series code): sets hs, bs, tw and tf to the
                    standard's values; not with any of them

Design checks and the calculation sheet (optional; an empty text is not given):
)" + ExtraKeyLines() +
           R"(
Every text goes to the calculation unchanged, as a window field's text would.
When any of the loads is given and the capacity run did not fail, the
serviceability calculation runs on the same state (absent loads are empty).

Options:
  --state                  after the results, print every beam-state field
                           as state.FIELD=VALUE in declaration order
  --decimal-separator=C    the decimal separator of both conversions
                           (default: the system locale's); not a digit,
                           sign, e, E, blank or control character
  --csv FILE               batch mode: one beam per CSV row, FILE or - for
                           standard input; header row of the keys above; the
                           check and title keys given as arguments apply to
                           every row unless a column gives them
  --jobs N                 with --csv, run the rows on N threads (default: one
                           per core); the output is the same for every N
  --check                  after the results, print the design check ratios
                           that apply ()" +
           CheckNames() +
           R"(),
                           three decimals, then verdict=满足, verdict=不满足
                           NAMES, verdict=无法验算 NAMES, or verdict=不适用
                           REASON for a section that cannot exist (status 0);
                           with --csv these become columns after the error
                           column
  --sheet FILE             also write the calculation sheet; .pdf, .html or
                           .docx by the extension; with --csv, a directory
                           ending in / gets one sheet per row, named from the
                           member column or the row number
  --input BEAMFILE         take the inputs from a beam file (.srcbeam, as the
                           windows save it); KEY=TEXT arguments override it.
                           Its numbers are rewritten for the decimal separator
                           in use; an empty load in it counts as not given
  --save BEAMFILE          write the beam file of the inputs (every key, as
                           the windows would save them), then calculate
  --json                   print one JSON object instead of the NAME=TEXT
                           lines: "inputs", "results" (each with its "text"
                           and the "number" behind it), "error", "stopped"
                           (the "calculation", the result "before" which it
                           stopped and the "input" whose text stopped it) and,
                           with --state, "state"; with --csv one object per
                           row (JSON Lines), each with its "line"
  --sweep KEY=FROM:TO:STEP
  --sweep KEY=V1,V2,...    parametric study: the calculation at every value
                           of KEY (at most 10000), one CSV row each, in the
                           columns of --csv, with the ratio and verdict
                           columns when design checks are given; the values
                           are FROM + i*STEP up to TO, or the list (';'
                           between the values when ',' is the decimal
                           separator); the concrete grade steps through its
                           list (concrete=C20:C35); section=HN,HW400×400×13×21
                           takes series and sections, ordered by mass per
                           metre; as and as-prime not given are placed so
                           that as' + hs + as = h, a section that cannot
                           exist is 不适用; the last line on standard error is
                           lightest= and the lightest fitting section that
                           passes every check, or nothing
  --plot FILE.svg|FILE.png with --sweep, also one chart per result, written
                           as FILE-RESULT.svg or FILE-RESULT.png
  --version                show the version and the extended-precision backend
  --help                   show this text

Output: one line NAME=TEXT per result written, in the order written:
)" + ResultNames() +
           R"text(.
The bending text is the neutral-axis message when the compression zone ends
above the steel section. A control character or backslash in a text is
written escaped (\n, \t, \\, \x1b), so each line is one field.

Errors: the error box text on standard error, then, when the calculation
was reading an input, a second line "in: KEY" naming it. A field text
longer than 64 characters is quoted in a message by its first 64 and
"… (N characters)".

Batch mode: the output repeats the input columns and adds the results,
"error" and "error-input" (the key the error came from, when known); with
--sheet DIR/ a last column "sheet" names the file written for the row, and
a sheet that cannot be written is the row's error. The error of a row
begins with its line ("line N: "). Line numbers count CR, LF and CRLF line
ends; blank lines are skipped. A malformed line gets its own row, its error
"line N: unterminated quote", "line N: stray quote in an unquoted field" or
"line N: stray quote in a quoted field", and reading goes on at the next
line.

Exit status:
  0  success
  1  a calculation failed (its text on standard error, the results written
     before it and the state still printed); in batch mode, a row failed
     or was malformed; with --sweep, a point failed
  2  a usage error: the command line, or the batch header row
  3  an input or output failure: the results (a reader gone away
     included), a sheet, a chart or a beam file could not be written, a
     beam file could not be read or used, or the batch input could not be
     opened or read to its end (the message names the lines not checked;
     the rows before them are written)
)text";
}

std::string VersionText()
{
    return "srcbeam-calc " SRCBEAM_VERSION " (" + std::string(ExtendedBackend) + ")\n";
}

}  // namespace srcbeam::cli
