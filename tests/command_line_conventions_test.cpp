// The command line follows getopt_long's conventions; every case runs the
// built command as a script would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/calc_command.h"
#include "tests/process.h"
#include "tests/worked_example_args.h"

namespace srcbeam {
namespace {

using test::Calc;
using test::ProcessResult;
using test::With;
using test::WorkedExample;

const std::string WorkedOutput = "bending=578.234916206075\nshear=613.884\n";
// The worked example as one batch row, with the same numbers that WorkedExample passes as
// arguments. The header names the keys, and the remaining inputs keep their start texts.
const std::string BatchCsv = "h,b,hs,bs,tf,tw,as,as-prime,bottom-count\n600,300,400,200,14,10,100,100,4\n";

// Usage errors share this frame, so the cases below spell out only the part that differs.
std::string Error(const std::string& message)
{
    return "srcbeam-calc: " + message + " (see --help)\n";
}

TEST(CommandLineConventions, EachConventionThroughTheBuiltCommand)
{
    struct Case {
        std::string name;
        std::vector<std::string> args;
        int status;
        std::string out;  // exact, or the start of the help when it begins "Usage:"
        std::string err;
    };
    const std::string help = "Usage:";
    const std::string comma = "bending=578,234916206075\nshear=613,884\n";
    // An abbreviation works as long as it fits one option: --dec fits only --decimal-separator,
    // whereas --s fits four and is refused with all of them named. A request for help or the
    // version wins over problems before or after it, and help wins over the version. Otherwise the
    // leftmost problem is the one reported, in the words the user typed.
    const Case cases[] = {
        {"-- ends the options", With({"--decimal-separator=.", "--"}, WorkedExample), 0, WorkedOutput, ""},
        {"after -- an option is a KEY=TEXT", {"--", "--help"}, 2, "", Error("argument '--help' is not KEY=TEXT")},
        {"a value after a blank", With({"--decimal-separator", ","}, WorkedExample), 0, comma, ""},
        {"a value after =", With({"--decimal-separator=,"}, WorkedExample), 0, comma, ""},
        {"an abbreviation", With({"--dec", ","}, WorkedExample), 0, comma, ""},
        {"an abbreviation with =", With({"--decimal=,"}, WorkedExample), 0, comma, ""},
        {"options among the keys",
         {"h=600", "--decimal-separator", ".", "b=300", "hs=400", "bs=200", "tf=14", "tw=10", "as=100", "as-prime=100",
          "bottom-count=4"},
         0,
         WorkedOutput,
         ""},
        {"--help wins over a usage error", {"--help", "--jobs", "2"}, 0, help, ""},
        {"--help wins from the end", {"--jobs", "2", "foo=1", "--bogus", "--help"}, 0, help, ""},
        {"--help wins over a missing value", {"--help", "--csv"}, 0, help, ""},
        {"-h is --help", {"--json", "-h"}, 0, help, ""},
        {"an abbreviated --help", {"h=1", "h=2", "--he"}, 0, help, ""},
        {"--version wins", {"--version", "--sweep"}, 0, "srcbeam-calc ", ""},
        {"--help before --version", {"--version", "--help"}, 0, help, ""},
        {"an unknown option with a value", {"--foo=bar", "h=600"}, 2, "", Error("unknown option '--foo=bar'")},
        {"an unknown option", {"h=600", "--bogus"}, 2, "", Error("unknown option '--bogus'")},
        {"an unknown short option", {"-x"}, 2, "", Error("unknown option '-x'")},
        {"a lone dash", {"-"}, 2, "", Error("unknown option '-'")},
        {"an ambiguous abbreviation",
         {"--s", "h=600"},
         2,
         "",
         Error("ambiguous option '--s': --state, --save, --sheet or --sweep")},
        {"an ambiguous abbreviation with =", {"--j=2"}, 2, "", Error("ambiguous option '--j=2': --json or --jobs")},
        {"a value for a switch", {"--json=yes"}, 2, "", Error("--json takes no value, got '--json=yes'")},
        {"an abbreviated switch with a value", {"--che=1"}, 2, "", Error("--check takes no value, got '--che=1'")},
        {"a missing value",
         {"h=600", "--decimal-separator"},
         2,
         "",
         Error("--decimal-separator needs exactly one character")},
        {"a missing file name", {"--csv"}, 2, "", Error("--csv needs a file name, or - for standard input")},
        {"a missing sweep", {"h=600", "--sweep"}, 2, "", Error("--sweep needs KEY=FROM:TO:STEP or KEY=V1,V2,...")},
        {"the first problem on the line", {"foo=1", "--bogus"}, 2, "", Error("unknown key 'foo'")},
        {"the first problem on the line, an option", {"--bogus", "foo=1"}, 2, "", Error("unknown option '--bogus'")},
        {"an option given twice in both forms", {"--csv", "-", "--csv=-"}, 2, "", Error("--csv given twice")},
        {"an abbreviation given twice", {"--jobs=2", "--jo", "3", "--csv", "-"}, 2, "", Error("--jobs given twice")},
        {"a value that begins with a dash",
         {"--sheet", "-", "h=600"},
         2,
         "",
         Error("--sheet '-' must end in .pdf, .html or .docx")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = Calc(c.args);
        EXPECT_EQ(r.exit_code, c.status);
        // Help and version are compared only by how they begin, so their wording can change
        // without touching these cases. All other outputs must match in full.
        if (c.out == help || c.out == "srcbeam-calc ") {
            EXPECT_TRUE(r.out.starts_with(c.out)) << r.out;
        } else {
            EXPECT_EQ(r.out, c.out);
        }
        // Checked for the help and version cases as well: the errors elsewhere on those lines must
        // not be reported at all.
        EXPECT_EQ(r.err, c.err);
    }
}

// Every option with a value takes it after a blank or after "=", abbreviated
// or not, with the same outcome.
TEST(CommandLineConventions, EveryValueInBothForms)
{
    // The process number in the name keeps test processes that run at the same time out of each
    // other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("srcbeam-forms-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string beam = (dir / "beam.srcbeam").string();
    // The --input case reads the file written here, so the test stops at once if it could not be
    // saved.
    ASSERT_EQ(Calc(With(WorkedExample, {"--save", beam})).exit_code, 0);
    struct Case {
        std::string option;
        std::string value;
        std::vector<std::string> rest;
        // Text for the command's standard input; the cases that read a batch from "-" need it, the
        // others leave it out.
        std::optional<std::string> input;
    };
    // --jobs is given together with --csv because on its own it is a usage error. The values are
    // chosen so that each run succeeds and prints something.
    const Case cases[] = {
        {"--decimal-separator", ",", WorkedExample, {}},
        {"--csv", "-", {}, BatchCsv},
        {"--jobs", "2", {"--csv", "-"}, BatchCsv},
        {"--input", beam, {}, {}},
        {"--save", (dir / "saved.srcbeam").string(), WorkedExample, {}},
        {"--sweep", "h=500:700:100", {"b=300", "hs=400", "bs=200", "tf=14", "tw=10", "as=100", "as-prime=100"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const ProcessResult blank = Calc(With({c.option, c.value}, c.rest), c.input);
        const ProcessResult equals = Calc(With({c.option + "=" + c.value}, c.rest), c.input);
        // Five characters are two dashes and three letters, enough to tell these options apart:
        // --sav and --swe differ where --s would be ambiguous. For --csv this is already the full
        // name.
        const ProcessResult shortened = Calc(With({c.option.substr(0, 5), c.value}, c.rest), c.input);
        EXPECT_EQ(blank.exit_code, 0) << blank.err;
        // Three runs that all print nothing would agree with each other, so the first must have
        // output before the others are compared with it.
        EXPECT_FALSE(blank.out.empty());
        // The form with a blank is the reference. The --save case writes the same file three
        // times, so saving over an existing file has to succeed as well.
        for (const ProcessResult* other : {&equals, &shortened}) {
            EXPECT_EQ(other->exit_code, blank.exit_code);
            EXPECT_EQ(other->out, blank.out);
            EXPECT_EQ(other->err, blank.err);
        }
    }
    std::filesystem::remove_all(dir);
}

// The help fits a terminal of 80 columns; a CJK character takes two.
TEST(CommandLineConventions, HelpLinesFitEightyColumns)
{
    const ProcessResult r = Calc({"--help"});
    ASSERT_EQ(r.exit_code, 0);
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        std::size_t columns = 0;
        // Steps from one UTF-8 character to the next; the continuation bytes are skipped and never
        // looked at as lead bytes.
        for (std::size_t i = 0; i < line.size();) {
            const auto lead = static_cast<unsigned char>(line[i]);
            // The lead byte gives the length of the character: below 0x80 it is one byte, below
            // 0xE0 two, below 0xF0 three, otherwise four.
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            // For example, 中 is E4 B8 AD in UTF-8: three bytes that count as two columns, while ×
            // is C3 97, two bytes and one column.
            columns += lead >= 0xE3 ? 2 : 1;  // U+3000 on: CJK punctuation and ideographs
            i += length;
        }
        EXPECT_LE(columns, 80U) << line;
    }
}

}  // namespace
}  // namespace srcbeam
