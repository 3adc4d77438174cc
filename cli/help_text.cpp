/*
 * Composes the usage, help and version texts as strings and leaves the printing to the caller.
 * HelpText joins hand-broken raw strings with parts generated from the input, check, title and
 * result tables, so a new table row shows up in the help by itself, while the raw strings have to
 * be edited by hand. Wrapped sets a key or option beside its description, and ResultNames breaks
 * its own comma-separated paragraph. UsageText serves alone and as the beginning of the full help.
 */
#include "cli/help_text.h"

#include <string_view>

#include "calc/design_checks.h"
#include "calc/extended.h"
#include "calc/inputs.h"
#include "calc/materials.h"
#include "calc/results.h"
#include "calc/title_block.h"

namespace srcbeam::cli {
namespace {

// Enforced by Wrapped and ResultNames only. The raw strings in HelpText and UsageText are broken
// by hand and pass through neither.
constexpr std::size_t HelpWidth = 80;
// Counted from 0, so a description has 20 columns before it. The section entry written by hand in
// HelpText is indented to match; changing this value alone would put it out of line with the
// generated keys.
constexpr std::size_t DescriptionColumn = 20;  // of a key's description
// The options written by hand in HelpText use the same indent, so the wrapped --check entry lines
// up with them as long as both change together.
constexpr std::size_t OptionColumn = 27;       // of an option's

// The columns a text takes on a terminal: two for a CJK character (U+3000
// on), one for any other.
std::size_t Columns(std::string_view text)
{
    std::size_t columns = 0;
    for (const char c : text) {
        // char may be signed, and a byte above 0x7F would then be negative and fail the
        // comparisons with 0xE3 and 0xF0.
        const auto byte = static_cast<unsigned char>(c);
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so each character
        // counts once, at its first byte.
        if ((byte & 0xC0U) != 0x80U) {
            // Lead bytes 0xE3 to 0xEF begin the three-byte characters from U+3000 to U+FFFF. "满足"
            // is six bytes and counts 4; "×" is two bytes, begins with 0xC3 and counts 1.
            // Four-byte characters, from 0xF0 on, count 1.
            columns += byte >= 0xE3U && byte < 0xF0U ? 2 : 1;
        }
    }
    return columns;
}

// The head, then the text from the column given, broken between words so
// that no line passes the help's width; continuation lines start in that
// column too.
std::string Wrapped(std::string_view head, std::size_t column, std::string_view text)
{
    std::string lines;
    std::string line(head);
    // At least one blank follows the head, even when it reaches the column: "  --check" is 9 long
    // and is padded to 27, but a head of 30 would get 31. The padding counts bytes and not
    // columns, so the text lines up only after an ASCII head.
    line.resize(std::max(line.size() + 1, column), ' ');
    std::size_t used = Columns(line);
    // True while the current line has no word of the text yet; the head does not count. The first
    // word is therefore placed without a blank before it and without a width test, so a word too
    // wide for any line still goes out and the loop moves on.
    bool lineEmpty = true;
    while (!text.empty()) {
        // find returns npos at the last word, which min turns into the length of what is left.
        const std::size_t wordEnd = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, wordEnd);
        // The 1 is the blank before the word. With 70 columns used, a word of 9 makes exactly 80
        // and stays, while one of 10 starts a new line.
        if (!lineEmpty && used + 1 + Columns(word) > HelpWidth) {
            lines += line + "\n";
            line.assign(column, ' ');
            // The indent is all blanks, so its columns equal its bytes.
            used = column;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            line += ' ';
            ++used;
        }
        line += word;
        // Counted in columns although the line grows in bytes; counting bytes would break lines
        // holding Chinese text too early.
        used += Columns(word);
        lineEmpty = false;
        // Drops the word and the blank after it. The last word has no blank, and without min the
        // prefix would be one longer than the view, which is undefined.
        text.remove_prefix(std::min(wordEnd + 1, text.size()));
    }
    // The line in progress has not been stored yet, so it is added here. An empty text gives the
    // padded head alone, and the result ends in a newline in every case, so entries can simply be
    // appended to one another.
    return lines + line + "\n";
}

// With the indent of two, a key of up to 17 characters leaves its description at column 20. A
// longer key pushes the first line to the right, while continuation lines keep the column.
std::string KeyLine(std::string_view key, std::string_view description)
{
    return Wrapped("  " + std::string(key), DescriptionColumn, description);
}

// An empty unit adds no comma, so a plain number reads as its description alone.
std::string WithUnit(std::string_view description, std::string_view unit)
{
    std::string text(description);
    if (!unit.empty()) {
        text += ", ";
        text += unit;
    }
    return text;
}

// One help line per table row: the key, what it is, the unit and the text
// used when it is absent.
std::string KeyLines()
{
    std::string lines;
    // The help says that the keys stand in the order the calculation reads them, so that sentence
    // holds only as long as the table keeps this order.
    for (const InputInfo& info : InputTable) {
        std::string text = WithUnit(info.description, info.unit);
        // The names come from the grade list itself, which keeps the help in step when a grade is
        // added. They are put before the default, so the default ends every entry.
        if (info.kind == InputKind::ConcreteGrade) {
            text += ": " + ConcreteGradeNameList() + " or a signed list position";
        }
        // An empty default is spelled out as "(empty)", since "()" would look like a mistake; a
        // default text of 400 would show as "(400)".
        text += info.defaultText.empty() ? " (empty)" : " (" + std::string(info.defaultText) + ")";
        lines += KeyLine(info.key, text);
    }
    return lines;
}

// The check and title keys, in the style of the input keys.
std::string ExtraKeyLines()
{
    std::string lines;
    // No default is added in either loop: HelpText introduces these keys as optional, with an
    // empty text meaning not given.
    for (const CheckInputInfo& info : CheckInputTable) {
        lines += KeyLine(info.key, WithUnit(info.description, info.unit));
    }
    for (const TitleFieldInfo& info : TitleFieldTable) {
        lines += KeyLine(info.key, info.description);
    }
    return lines;
}

// The blank after each comma matters: the list goes into the --check description, and Wrapped can
// break lines only at blanks.
std::string CheckNames()
{
    std::string names;
    for (const CheckInfo& info : CheckTable) {
        names += names.empty() ? "" : ", ";
        names += info.key;
    }
    return names;
}

// The result keys and units, as a paragraph of the help's width.
std::string ResultNames()
{
    std::string names;
    // Offset in names where the current line begins, so names.size() - lineStart is that line's
    // length so far.
    std::size_t lineStart = 0;
    for (const ResultInfo& info : ResultTable) {
        const std::string name = std::string(info.key) + " (" + std::string(info.unit) + ")";
        if (!names.empty()) {
            // Added before the width test, so the comma stays at the end of the old line when the
            // name moves to the next. With 60 bytes on the line, comma included, a name of 18
            // gives 60 + 1 + 18 + 1 = 80 and stays; one of 19 breaks. Lengths are bytes, which are
            // never fewer than the columns, so a non-ASCII unit can only break a line early.
            names += ",";
            // Room for the name, its comma or the closing full stop.
            if (names.size() - lineStart + 1 + name.size() + 1 > HelpWidth) {
                names += "\n";
                lineStart = names.size();
            } else {
                names += " ";
            }
        }
        names += name;
    }
    // Ends without a full stop or newline, because the raw string after it in HelpText begins with
    // the full stop.
    return names;
}

}  // namespace

std::string UsageText()
{
    // The text starts right after the parenthesis, so there is no empty first line, and it ends in
    // a newline. The next piece of HelpText begins with another newline, which makes the blank
    // line between synopsis and description.
    return R"(Usage: srcbeam-calc [--state] [--check] [--sheet FILE] [--json]
                    [--decimal-separator C] [--input BEAMFILE]
                    [--save BEAMFILE] [--] KEY=TEXT ...
       srcbeam-calc [--check] [--sheet DIR/] [--json | --xlsx BOOK.xlsx]
                    [--jobs N] [--decimal-separator C] --csv FILE [--]
                    [KEY=TEXT ...]
       srcbeam-calc [--decimal-separator C] --sweep KEY=FROM:TO:STEP
                    [--plot FILE.svg] [--xlsx BOOK.xlsx] [--] KEY=TEXT ...
       srcbeam-calc [--decimal-separator C] --design [--best N] [--jobs N]
                    [--objective cost|mass] [--sheet FILE] [--input BEAMFILE]
                    [--xlsx BOOK.xlsx]
                    [--] KEY=TEXT|KEY=FROM:TO:STEP|KEY=V1,V2,... ...
       srcbeam-calc --help | --version
)";
}

// The pieces must meet exactly. KeyLines, ExtraKeyLines and Wrapped end in a newline, so the raw
// string after each starts at the first column of a new line. The --check entry alone among the
// options is wrapped by code, because the names from CheckNames vary its length.
std::string HelpText()
{
    // UsageText returns a std::string, which makes each + that follows a string concatenation. The
    // last raw string has the delimiter "text" because its passage on shortened field texts
    // contains a parenthesis followed by a quote, which would end a plain raw string; an edit that
    // brings that pair into another block needs a delimiter there too. Escapes such as \n in that
    // block are printed as written.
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

Options (a value follows its option as --csv FILE or --csv=FILE; an option
may be shortened while it names only one, as --dec for --decimal-separator;
-- ends the options, so every argument after it is a KEY=TEXT):
  --state                  after the results, print every beam-state field
                           as state.FIELD=VALUE in declaration order
  --decimal-separator C    the decimal separator of both conversions
                           (default: the system locale's, from LC_ALL,
                           LC_NUMERIC or LANG); not a digit, sign, e, E,
                           blank or control character
  --csv FILE               batch mode: one beam per CSV row, FILE or - for
                           standard input; header row of the keys above (any
                           letter case, blanks around them ignored); ';'
                           between the fields when the header has no comma;
                           the check and title keys given as arguments apply
                           to every row unless a column gives them; a FILE
                           ending in .xlsx is read as its first sheet, each
                           cell's stored text as a CSV field (700 stays 700)
  --xlsx BOOK.xlsx         with --csv, --sweep or --design, write the table
                           to an Excel workbook in place of the CSV: its columns
                           under a frozen header of Chinese captions and
                           keys, numbers as numeric cells (the JSON "number"),
                           ratios shown 0.000, the verdict coloured; needs
                           libxlsxwriter (and libminizip to read .xlsx)
  --jobs N                 with --csv or --design, run on N threads
                           (default: one per core); the output is the same
                           for every N
)" +
           Wrapped("  --check", OptionColumn,
                   "after the results, print the ratios of the design checks that apply, three decimals (" +
                       CheckNames() +
                       "), then verdict=满足, verdict=不满足 NAMES, verdict=无法验算 NAMES, or verdict=不适用 "
                       "REASON for a section that cannot exist (status 0); with --csv these become columns "
                       "after the error column") +
           R"(  --sheet FILE             also write the calculation sheet; .pdf, .html or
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
                           lines: "format" (srcbeam-result) and "version"
                           (1), "inputs", "results" (each with its "text"
                           and the "number" behind it), with --check or a
                           design check key (a column too) "checks" (by
                           ratio key: "text", "number", "demand",
                           "capacity", "satisfied", "reason") and
                           "verdict", then "error", "stopped" (the
                           "calculation", the result "before" which it
                           stopped and the "input" whose text stopped it)
                           and, with --state, "state"; with --csv one object
                           per row (JSON Lines), each with its "line"; the
                           schema is docs/srcbeam-result.schema.json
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
  --design                 design search: every input given as a range or a
                           list (as for --sweep; section=HN or a list of
                           sections) is searched, several at once; every
                           combination is run as a single run, a section that
                           cannot exist is rejected, and of those passing
                           every given check the cheapest per metre comes
                           first: material cost only (concrete, steel
                           section, bars; no formwork, stirrups, connectors
                           or labour) from concrete-price (yuan/m3, 600),
                           steel-price and rebar-price (yuan/t, 5000 and
                           4200); not a design to any code. Prints the best
                           as CSV in the columns of --csv --check, then cost
                           and steel-mass; on standard error the counts and,
                           last, best= and the winner's searched inputs.
                           Status 1 when none passes, naming the nearest;
                           --sheet FILE writes the winner's sheet
  --best N                 with --design, the candidates printed (10)
  --objective cost|mass    with --design, rank by the cost (default) or by
                           the steel mass per metre
  --version                show the version and the extended-precision backend
  -h, --help               show this text; --help and --version win over
                           anything else on the command line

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
     or was malformed; with --sweep, a point failed; with --design, no
     candidate passes every check
  2  a usage error: the command line, or the batch header row
  3  an input or output failure: the results (a reader gone away
     included), a sheet, a chart, a workbook or a beam file could not be
     written, a beam file could not be read or used, or the batch input (a
     workbook too) could not be opened or read to its end (the message
     names the lines not checked; the rows before them are written)

The same calculations in a browser: /usr/share/srcbeam/srcbeam.html
)text";
}

std::string VersionText()
{
    // SRCBEAM_VERSION has to be a macro for a string literal, since it is joined to its neighbours
    // at compile time. The backend name is made a std::string so that + has a string to work on.
    return "srcbeam-calc " SRCBEAM_VERSION " (" + std::string(ExtendedBackend) + ")\n";
}

}  // namespace srcbeam::cli
