#include "cli/command_line.h"

#include "calc/decimal_separator.h"

namespace srcbeam::cli {
namespace {

constexpr std::string_view SeparatorOption = "--decimal-separator=";
constexpr std::string_view CsvOption = "--csv";

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

}  // namespace

std::variant<Invocation, UsageError> ParseCommandLine(const std::vector<std::string_view>& args)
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
                return UsageError{"--decimal-separator needs exactly one character, got " + Quoted(character)};
            }
            invocation.decimal_separator = std::string(character);
        } else if (arg == CsvOption || arg.starts_with(std::string(CsvOption) + "=")) {
            if (invocation.csv_path) {
                return UsageError{"--csv given twice"};
            }
            if (arg == CsvOption) {
                if (i + 1 == args.size()) {
                    return UsageError{"--csv needs a file name, or - for standard input"};
                }
                invocation.csv_path = std::string(args[++i]);
            } else {
                invocation.csv_path = std::string(arg.substr(CsvOption.size() + 1));
            }
        } else if (arg.starts_with("-") && arg.find('=') == std::string_view::npos) {
            return UsageError{"unknown option " + Quoted(arg)};
        } else {
            const auto equals = arg.find('=');
            if (equals == std::string_view::npos) {
                return UsageError{"argument " + Quoted(arg) + " is not KEY=TEXT"};
            }
            const std::string_view name = arg.substr(0, equals);
            const auto key = FindKey(name);
            if (!key) {
                return UsageError{"unknown key " + Quoted(name)};
            }
            auto& slot = invocation.inputs.texts[static_cast<std::size_t>(*key)];
            if (slot) {
                return UsageError{"key " + Quoted(name) + " given twice"};
            }
            slot = std::string(arg.substr(equals + 1));
            if (*key == Key::Concrete && !ConcretePosition(*slot)) {
                return UsageError{"concrete must be C20, C25, C30, C35 or a list position, not " + Quoted(*slot)};
            }
        }
    }
    if (invocation.csv_path) {
        for (const auto& text : invocation.inputs.texts) {
            if (text) {
                return UsageError{"--csv takes its inputs from the file, not from KEY=TEXT arguments"};
            }
        }
    }
    return invocation;
}

std::string_view HelpText() noexcept
{
    return R"(Usage: srcbeam-calc [--state] [--decimal-separator=C] KEY=TEXT ...
       srcbeam-calc [--decimal-separator=C] --csv FILE

Checks one steel-reinforced concrete beam headless: the bending and shear
capacity and, when a load is given, the crack width, long-term stiffness and
mid-span deflection. Each invocation starts from a fresh beam state.

Keys, in the order the calculation reads them (text used when absent):
  h                 overall depth of the concrete section, mm (empty)
  b                 width of the concrete section, mm (empty)
  top-count         number of top bars (2)
  top-diameter      diameter of the top bars, mm (12)
  bottom-count      number of bottom bars (2)
  bottom-diameter   diameter of the bottom bars, mm (20)
  hs                height of the steel section, mm (empty)
  bs                flange width, mm (empty)
  tf                flange thickness, mm (empty)
  tw                web thickness, mm (empty)
  as                tension flange to bottom face, mm (empty)
  as-prime          compression flange to top face, mm (empty)
  concrete          C20, C25, C30, C35, or a signed list position (C25)
  steel             steel grade text, Q235 or Q345 (Q235)
  ms                short-term load moment, kN.m (empty)
  ml                long-term load moment, kN.m (empty)
  span              span, m (empty)
Every text goes to the calculation unchanged, as a window field's text would.
When any of ms, ml, span is given and the capacity run did not fail, the
serviceability calculation runs on the same state (absent loads are empty).

Options:
  --state                  after the results, print every beam-state field
                           as state.FIELD=VALUE in declaration order
  --decimal-separator=C    the decimal separator of both conversions
                           (default: the system locale's)
  --csv FILE               batch mode: one beam per CSV row, FILE or - for
                           standard input; header row of the keys above
  --help                   show this text

Output: one line NAME=TEXT per result written, in the order written:
bending (kN.m, or the neutral-axis message), shear (kN), crack (mm),
stiffness (N.mm2), deflection (mm).

Exit status: 0 success; 1 a calculation error (its text on standard error,
the results written before it and the state still printed); 2 a usage error.
In batch mode, 1 when any row failed.
)";
}

}  // namespace srcbeam::cli
