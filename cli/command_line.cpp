#include "cli/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "calc/decimal_separator.h"
#include "calc/extended.h"
#include "calc/materials.h"
#include "calc/results.h"
#include "cli/exit_status.h"
#include "cli/message_text.h"
#include "cli/section_key.h"
#include "cli/xlsx_reader.h"
#include "sections/section_inputs.h"
#include "study/material_cost.h"

namespace srcbeam::cli {
namespace {

// The options. Help keeps its one-letter form -h; the others have none.
enum class Option : int {
    Help = 'h',
    State = 256,
    DecimalSeparator,
    Csv,
    Xlsx,
    Json,
    Jobs,
    Input,
    Save,
    Check,
    Sheet,
    Sweep,
    Plot,
    Design,
    Best,
    Objective,
    Version,
};

struct OptionInfo {
    std::string_view name;  // without the leading --
    Option option;
    std::string_view needs;  // what its value is; empty for an option without one
};

inline constexpr std::array OptionTable{
    OptionInfo{"state", Option::State, ""},
    OptionInfo{"decimal-separator", Option::DecimalSeparator, "exactly one character"},
    OptionInfo{"csv", Option::Csv, "a file name, or - for standard input"},
    OptionInfo{"xlsx", Option::Xlsx, "a file name ending in .xlsx"},
    OptionInfo{"json", Option::Json, ""},
    OptionInfo{"jobs", Option::Jobs, "a number of threads"},
    OptionInfo{"input", Option::Input, "a file name"},
    OptionInfo{"save", Option::Save, "a file name"},
    OptionInfo{"check", Option::Check, ""},
    OptionInfo{"sheet", Option::Sheet, "a file name (.pdf, .html or .docx)"},
    OptionInfo{"sweep", Option::Sweep, "KEY=FROM:TO:STEP or KEY=V1,V2,..."},
    OptionInfo{"plot", Option::Plot, "a file name"},
    OptionInfo{"design", Option::Design, ""},
    OptionInfo{"best", Option::Best, "a number of candidates"},
    OptionInfo{"objective", Option::Objective, "cost or mass"},
    OptionInfo{"version", Option::Version, ""},
    OptionInfo{"help", Option::Help, ""},
};

const OptionInfo& RowOf(Option option)
{
    for (const OptionInfo& info : OptionTable) {
        if (info.option == option) {
            return info;
        }
    }
    throw std::logic_error("an option without a row in the option table");
}

std::string LongName(const OptionInfo& info)
{
    return "--" + std::string(info.name);
}

// The table in the form getopt_long reads, ended by a row of zeros. The
// names point into the table's string literals, which end in a NUL.
std::array<option, OptionTable.size() + 1> GetoptTable()
{
    std::array<option, OptionTable.size() + 1> rows{};
    for (std::size_t i = 0; i < OptionTable.size(); ++i) {
        const OptionInfo& info = OptionTable[i];
        rows[i] = option{info.name.data(), info.needs.empty() ? no_argument : required_argument, nullptr,
                         static_cast<int>(info.option)};
    }
    return rows;
}

std::string Quoted(std::string_view text)
{
    std::string quoted = "'";
    quoted += Abbreviated(text);
    quoted += '\'';
    return quoted;
}

// The options an argument "--PREFIX" or "--PREFIX=VALUE" could shorten.
std::vector<std::string> OptionsStartingWith(std::string_view arg)
{
    std::vector<std::string> names;
    if (!arg.starts_with("--")) {
        return names;
    }
    const std::string_view prefix = arg.substr(2, arg.find('=') - 2);
    for (const OptionInfo& info : OptionTable) {
        if (!prefix.empty() && info.name.starts_with(prefix)) {
            names.push_back(LongName(info));
        }
    }
    return names;
}

// What getopt_long could not take, as a usage error: ':' an option without
// its value, '?' an unknown or ambiguous option or a value given to an
// option that takes none. arg is the argument it was reading.
[[noreturn]] void ThrowOptionError(int result, int optionValue, std::string_view arg)
{
    if (result == ':') {
        const OptionInfo& info = RowOf(static_cast<Option>(optionValue));
        throw UsageError(LongName(info) + " needs " + std::string(info.needs));
    }
    if (optionValue != 0 && arg.starts_with("--")) {
        throw UsageError(LongName(RowOf(static_cast<Option>(optionValue))) + " takes no value, got " + Quoted(arg));
    }
    if (const std::vector<std::string> names = OptionsStartingWith(arg); names.size() > 1) {
        std::string list;
        for (const std::string& name : names) {
            list += (list.empty() ? "" : name == names.back() ? " or " : ", ") + name;
        }
        throw UsageError("ambiguous option " + Quoted(arg) + ": " + list);
    }
    throw UsageError("unknown option " + Quoted(arg));
}

void TakeOnce(const OptionInfo& info, std::string_view value, std::optional<std::string>& slot)
{
    if (slot) {
        throw UsageError(LongName(info) + " given twice");
    }
    slot = std::string(value);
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

// The count of --best: a whole number from 1 to MaxBest, digits only. More
// rows than a reader compares, still little memory per search thread.
std::size_t CandidateCount(std::string_view text)
{
    constexpr std::size_t MaxBest = 100000;
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (text.empty() || text.front() < '0' || text.front() > '9' || error != std::errc() ||
        end != text.data() + text.size() || count < 1 || count > MaxBest) {
        throw UsageError("--best needs a number of candidates from 1 to " + std::to_string(MaxBest) + ", got " +
                         Quoted(text));
    }
    return count;
}

// A text that --design would search: a range FROM:TO:STEP or a list.
bool LooksSearched(std::string_view text)
{
    return text.find_first_of(":,;") != std::string_view::npos;
}

// The price keys of --design, each with its slot.
std::optional<std::string>* PriceSlot(Invocation& invocation, std::string_view key)
{
    if (key == study::ConcretePriceKey) {
        return &invocation.concrete_price;
    }
    if (key == study::SteelPriceKey) {
        return &invocation.steel_price;
    }
    if (key == study::RebarPriceKey) {
        return &invocation.rebar_price;
    }
    return nullptr;
}

void CheckDesignOptions(const Invocation& invocation)
{
    if (!invocation.design) {
        if (invocation.best || invocation.objective) {
            throw UsageError(std::string(invocation.best ? "--best" : "--objective") + " goes with --design");
        }
        const std::array prices{std::pair{study::ConcretePriceKey, &invocation.concrete_price},
                                std::pair{study::SteelPriceKey, &invocation.steel_price},
                                std::pair{study::RebarPriceKey, &invocation.rebar_price}};
        for (const auto& [key, price] : prices) {
            if (*price) {
                throw UsageError("key " + Quoted(key) + " goes with --design");
            }
        }
        // A concrete text that --design would have searched is checked now.
        if (const auto& concrete = invocation.beam.inputs.Given(Input::ConcreteGrade)) {
            if (auto problem = ConcreteProblem(*concrete)) {
                throw ProblemError(std::move(*problem));
            }
        }
        return;
    }
    if (invocation.csv_path || invocation.sweep || invocation.json || invocation.save_path || invocation.print_state ||
        invocation.plot_path) {
        throw UsageError(
            "--design writes the best candidates as CSV; it goes with none of --csv, --sweep, "
            "--json, --save, --state and --plot");
    }
    if (invocation.sheet_path && invocation.sheet_path->ends_with('/')) {
        throw UsageError("with --design, --sheet takes the file of the winner's sheet, not a directory");
    }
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
// before what follows it, unless it is a range or a list, which --design
// (anywhere on the line) searches.
void AddKey(Invocation& invocation, std::string_view arg)
{
    const auto equals = arg.find('=');
    if (equals == std::string_view::npos) {
        ThrowArgumentProblem(ProblemKind::NotKeyText, arg);
    }
    const std::string_view name = arg.substr(0, equals);
    const std::string_view value = arg.substr(equals + 1);
    if (auto* price = PriceSlot(invocation, name)) {
        if (*price) {
            ThrowArgumentProblem(ProblemKind::RepeatedKey, name);
        }
        *price = std::string(value);
        return;
    }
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
        if (Describe(input).kind == InputKind::ConcreteGrade && !LooksSearched(value)) {
            if (auto problem = ConcreteProblem(value)) {
                throw ProblemError(std::move(*problem));
            }
        }
        beam.inputs.Set(input, std::string(value));
    }
}

// An option's value into the invocation, checked as far as it can be alone.
void TakeOption(Invocation& invocation, std::optional<std::string>& jobs, Option option, std::string_view value)
{
    const OptionInfo& info = RowOf(option);
    switch (option) {
        case Option::Help:
            invocation.help = true;
            break;
        case Option::Version:
            invocation.version = true;
            break;
        case Option::State:
            invocation.print_state = true;
            break;
        case Option::Json:
            invocation.json = true;
            break;
        case Option::Check:
            invocation.check = true;
            break;
        case Option::DecimalSeparator:
            if (value.empty() || Utf8CharacterLength(value) != value.size()) {
                throw UsageError("--decimal-separator needs exactly one character, got " + Quoted(value));
            }
            if (IsPartOfANumber(value)) {
                throw UsageError("--decimal-separator cannot be " + Quoted(value) +
                                 ": a digit, sign, exponent letter, blank or control character would make "
                                 "numbers ambiguous");
            }
            invocation.decimal_separator = std::string(value);
            break;
        case Option::Csv:
            TakeOnce(info, value, invocation.csv_path);
            break;
        case Option::Xlsx:
            TakeOnce(info, value, invocation.xlsx_path);
            if (!IsWorkbookPath(value)) {
                throw UsageError("--xlsx needs a file name ending in .xlsx, not " + Quoted(value));
            }
            break;
        case Option::Jobs:
            TakeOnce(info, value, jobs);
            invocation.jobs = ThreadCount(value);
            break;
        case Option::Input:
            TakeOnce(info, value, invocation.input_path);
            break;
        case Option::Save:
            TakeOnce(info, value, invocation.save_path);
            break;
        case Option::Sheet:
            TakeOnce(info, value, invocation.sheet_path);
            if (value.empty()) {
                throw UsageError(LongName(info) + " needs " + std::string(info.needs));
            }
            break;
        case Option::Sweep:
            TakeOnce(info, value, invocation.sweep);
            break;
        case Option::Plot:
            TakeOnce(info, value, invocation.plot_path);
            break;
        case Option::Design:
            invocation.design = true;
            break;
        case Option::Best:
            if (invocation.best) {
                throw UsageError(LongName(info) + " given twice");
            }
            invocation.best = CandidateCount(value);
            break;
        case Option::Objective:
            TakeOnce(info, value, invocation.objective);
            if (value != "cost" && value != "mass") {
                throw UsageError("--objective needs cost or mass, got " + Quoted(value));
            }
            break;
    }
}

// What cannot be told from one argument alone: options that need or
// exclude each other.
void CheckCombination(const Invocation& invocation)
{
    if (invocation.jobs && !invocation.csv_path && !invocation.design) {
        throw UsageError("--jobs goes with --csv or --design");
    }
    CheckDesignOptions(invocation);
    if (invocation.json && invocation.sheet_path) {
        throw UsageError("--json carries no sheet; use --sheet without it");
    }
    if (invocation.xlsx_path && (!(invocation.csv_path || invocation.sweep || invocation.design) || invocation.json ||
                                 (invocation.csv_path && invocation.sheet_path))) {
        throw UsageError(
            "--xlsx writes the table of --csv, --sweep or --design in place of its CSV; it goes neither with "
            "--json nor with --sheet in a batch");
    }
    if (invocation.csv_path && (invocation.input_path || invocation.save_path)) {
        throw UsageError("--csv takes its inputs from the file; --input and --save are for one beam");
    }
    CheckSweepOptions(invocation);
    // A searched section is told from a fixed one once the decimal separator
    // is known (SplitSearchedKeys).
    if (!invocation.design) {
        CheckSectionKey(invocation);
    }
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
}

}  // namespace

Invocation ParseCommandLine(const std::vector<std::string_view>& args)
{
    // getopt_long reads C strings; it keeps pointers into them while it runs.
    std::vector<std::string> texts{"srcbeam-calc"};
    texts.insert(texts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(texts.size());
    const auto table = GetoptTable();

    // The first error is kept, not raised, so that --help or --version
    // anywhere on the line still wins; after it the line is only scanned
    // for them.
    Invocation invocation;
    std::optional<std::string> jobs;
    std::exception_ptr error;
    const auto attempt = [&error](const auto& step) {
        if (error) {
            return;
        }
        try {
            step();
        } catch (...) {
            error = std::current_exception();
        }
    };
    // "-" first: KEY=TEXT arguments come back in their place on the line
    // (as option 1), so their problems are reported in order; ":" next: a
    // missing value is told from an unknown option. optind 0 starts afresh.
    opterr = 0;
    optind = 0;
    for (;;) {
        const int reading = std::max(optind, 1);
        const int result = getopt_long(argc, argv.data(), "-:h", table.data(), nullptr);
        if (result == -1) {
            break;
        }
        const std::string_view arg = texts[static_cast<std::size_t>(reading)];
        const std::string_view value = optarg != nullptr ? optarg : "";
        const int optionValue = optopt;
        if (result == static_cast<int>(Option::Help) || result == static_cast<int>(Option::Version)) {
            TakeOption(invocation, jobs, static_cast<Option>(result), value);
        } else if (result == 1) {
            // A lone "-" is no KEY=TEXT; before "--" it reads as a mistyped option.
            attempt([&] {
                if (value == "-") {
                    ThrowOptionError('?', 0, value);
                }
                AddKey(invocation, value);
            });
        } else if (result == '?' || result == ':') {
            attempt([&] { ThrowOptionError(result, optionValue, arg); });
        } else {
            attempt([&] { TakeOption(invocation, jobs, static_cast<Option>(result), value); });
        }
    }
    // After "--" every argument is a KEY=TEXT.
    for (std::size_t i = static_cast<std::size_t>(optind); i < texts.size(); ++i) {
        attempt([&] { AddKey(invocation, texts[i]); });
    }
    if (invocation.help || invocation.version) {
        return invocation;
    }
    if (error) {
        std::rethrow_exception(error);
    }
    CheckCombination(invocation);
    return invocation;
}

}  // namespace srcbeam::cli
