// Each way the command could lose results or let an input forge output,
// run through the built command as a script would run it.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/calc_command.h"
#include "tests/finding_table.h"
#include "tests/process.h"

namespace srcbeam {
namespace {

using test::Calc;
using test::ProcessOptions;
using test::ProcessResult;
using test::Stdout;
using test::With;

// Element 1 has to stay the b entry: the division-by-zero case copies this list and overwrites
// args[1] with "b=0".
const std::vector<std::string> WorkedExample = {"h=600", "b=300",  "hs=400",       "bs=200",        "tf=14",
                                                "tw=10", "as=100", "as-prime=100", "bottom-count=4"};
// GoodRow follows this column order, h before b, and has nine fields. The messages that say "the
// header has 9" depend on that count.
const std::string Header = "h,b,hs,bs,tf,tw,as,as-prime,bottom-count";
const std::string GoodRow = "600,300,400,200,14,10,100,100,4";
// What the command adds after GoodRow's nine fields: seven more columns, here two figures, three
// empty results, then an empty error and an empty error-input. A malformed row leaves the first
// fourteen columns blank, which is why its expected text starts with fourteen commas.
const std::string GoodResults = ",578.234916206075,613.884,,,,,\r\n";

// Takes the options by value so that setting the input text changes this copy alone. A caller can
// still choose the output, environment or memory limit, but its own stdin_text would be
// overwritten.
ProcessResult Batch(const std::string& csv, ProcessOptions options = {})
{
    options.stdin_text = csv;
    return Calc({"--csv", "-"}, options);
}

std::string Rows(std::size_t count)
{
    std::string csv = Header + "\n";
    for (std::size_t i = 0; i < count; ++i) {
        csv += GoodRow + "\n";
    }
    return csv;
}

// The path is given only with Stdout::File; the closed and broken-pipe cases leave it empty.
ProcessOptions ToStdout(Stdout kind, std::string path = {})
{
    ProcessOptions options;
    options.stdout_kind = kind;
    options.stdout_path = std::move(path);
    return options;
}

// A 64 KiB file system, full long before 200,000 result rows are written.
class SmallFileSystem {
public:
    // The process id in the folder name keeps test programs that run side by side apart. Two
    // objects within one process would share the folder, so only one may exist at a time.
    SmallFileSystem() : dir_(std::filesystem::temp_directory_path() / ("srcbeam-tmpfs-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(dir_);
        // Mounting needs privileges, so a failure is kept as a flag instead of an error, and the
        // case that uses this folder is then skipped.
        mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallFileSystem()
    {
        // Unmounting has to come before remove_all, because the kernel refuses to remove a folder
        // that is still a mount point.
        if (mounted_) {
            ::umount(dir_.c_str());
        }
        std::filesystem::remove_all(dir_);
    }
    // A copy would unmount and delete the folder in its destructor while the original still used
    // it.
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    [[nodiscard]] bool Mounted() const { return mounted_; }
    // Without the mount this path lies on the ordinary temporary file system, which would not fill
    // up, so Mounted() decides whether the case runs.
    [[nodiscard]] std::string File() const { return (dir_ / "results.csv").string(); }

private:
    std::filesystem::path dir_;
    bool mounted_ = false;
};

// The cases fill this by position, so adding or moving a field shifts the meaning of every entry
// after it. Trailing fields have defaults and may be left out.
struct Case {
    std::string name;  // the finding and what is tried
    // Held as a function so that building the table does not start the command. Whatever it needs
    // must be captured by value, because the locals of Cases() are gone by the time it is called.
    std::function<ProcessResult()> run;
    int exit_code = 0;
    std::vector<std::string> out_has{};
    std::vector<std::string> out_lacks{};
    std::vector<std::string> err_has{};
    // Entries written {} leave this without a value, while "" sets it to an empty text. The two
    // are different expectations: no exact text given, against a standard error that is empty.
    std::optional<std::string> err_is{};
    std::string skip_reason{};  // non-empty: cannot run on this machine
    std::function<void(const ProcessResult&)> also = nullptr;
};

// Followed in each expected text by the system's own wording for the errno of the failed write, so
// the cases also pin which error was reported.
const std::string CannotWrite = "srcbeam-calc: cannot write results: ";

// Rows of the output before the read failed, and the line the message names
// as the first not checked: together they cover the input.
void ExpectRowsUpToFirstUnchecked(const ProcessResult& r)
{
    constexpr std::string_view Before = "lines from ";
    // If the phrase is missing, the assertion below ends the function before substr is given a
    // position computed from npos.
    const std::size_t at = r.err.find(Before);
    ASSERT_NE(at, std::string::npos) << r.err;
    // stoul stops at the first character that is not a digit, so "lines from 3 on not checked"
    // gives 3. With a header and one good row written, the output has 2 line ends, which is 3 - 1.
    const auto first_unchecked = std::stoul(r.err.substr(at + Before.size()));
    const auto rows = static_cast<unsigned long>(std::count(r.out.begin(), r.out.end(), '\n'));
    EXPECT_EQ(rows, first_unchecked - 1) << "header and rows written, one per line before the first not checked";
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    // The message case adds an "x" to these digits, so the text is not a number and counts 100001
    // characters, of which the message may quote the first 64.
    const std::string long_text(100000, '7');
    const std::string huge_text(20 * 1000 * 1000, '7');

    // 1. Write errors reported, never success.
    cases.push_back({"1 single run to /dev/full",
                     [] { return Calc(WorkedExample, ToStdout(Stdout::File, "/dev/full")); },
                     3,
                     {},
                     {},
                     {},
                     CannotWrite + "No space left on device\n"});
    // Every write to /dev/full fails with "no space", so even the four short lines of this batch
    // must end in status 3.
    cases.push_back({"1 batch to /dev/full",
                     [] { return Batch(Rows(3), ToStdout(Stdout::File, "/dev/full")); },
                     3,
                     {},
                     {},
                     {},
                     CannotWrite + "No space left on device\n"});
    cases.push_back({"1 help to /dev/full",
                     [] { return Calc({"--help"}, ToStdout(Stdout::File, "/dev/full")); },
                     3,
                     {},
                     {},
                     {},
                     CannotWrite + "No space left on device\n"});
    cases.push_back({"1 closed standard output",
                     [] { return Calc(WorkedExample, ToStdout(Stdout::Closed)); },
                     3,
                     {},
                     {},
                     {},
                     CannotWrite + "Bad file descriptor\n"});
    // With SIGPIPE ignored the write returns an error instead of killing the process, so the
    // command has to notice it and report it itself.
    cases.push_back({"1 reader gone, SIGPIPE ignored",
                     [] { return Batch(Rows(10), ToStdout(Stdout::BrokenPipe)); },
                     3,
                     {},
                     {},
                     {},
                     CannotWrite + "Broken pipe\n"});
    {
        // std::function needs a callable that can be copied and SmallFileSystem cannot be, so the
        // lambda shares ownership. The mount stays until the last copy of the lambda is destroyed.
        // A result row takes 63 bytes, so 64 KiB is full after roughly a thousand of the 200,000
        // rows.
        auto file_system = std::make_shared<SmallFileSystem>();
        cases.push_back({"1 disk full mid-batch",
                         [file_system] { return Batch(Rows(200000), ToStdout(Stdout::File, file_system->File())); },
                         3,
                         {},
                         {},
                         {},
                         CannotWrite + "No space left on device\n",
                         file_system->Mounted() ? "" : "cannot mount a small tmpfs here (needs root)"});
    }

    // 2. Read errors end with status 3 and the lines not checked.
    cases.push_back({"2 read error after 100 kB",
                     [] {
                         // The input is 41 bytes of header and 5000 rows of 32 bytes, 160,041 in
                         // all, so a failure after 100,000 bytes falls well inside it. The ASAN
                         // option lets a sanitized command start although the shim is loaded ahead
                         // of the sanitizer's runtime.
                         ProcessOptions options;
                         options.extra_environment = {"LD_PRELOAD=" SRCBEAM_READ_FAILURE_SHIM,
                                                      "SRCBEAM_READ_FAIL_AFTER=100000",
                                                      "ASAN_OPTIONS=verify_asan_link_order=0"};
                         return Batch(Rows(5000), options);
                     },
                     3,
                     {},
                     {},
                     {"srcbeam-calc: cannot read standard input: Input/output error; lines from "},
                     {},
                     "",
                     ExpectRowsUpToFirstUnchecked});
    cases.push_back({"2 a directory",
                     [] {
                         // Opening a directory for reading succeeds on Linux and only the read
                         // fails, so this takes the read-error path before a single line is seen.
                         return Calc({"--csv", "/"});
                     },
                     3,
                     {},
                     {},
                     {},
                     "srcbeam-calc: cannot read '/': Is a directory; lines from 1 on not checked\n"});
    cases.push_back({"2 endless input without a line end",
                     [] {
                         // This device gives zero bytes for ever and no line end, so only the
                         // limit on the length of a row can stop the command.
                         return Calc({"--csv", "/dev/zero"});
                     },
                     3,
                     {},
                     {},
                     {},
                     "srcbeam-calc: the row that begins on line 1 is longer than 134217728 bytes; lines from 1 on "
                     "not checked\n"});
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves a huge range of addresses for its shadow memory at start-up, so a
    // sanitized command would die before reading anything.
    const std::string no_memory_limit = "AddressSanitizer cannot run under an address-space limit";
#else
    const std::string no_memory_limit;
#endif
    cases.push_back({"2 memory exhausted mid-file",
                     [] {
                         // The command maps about 90 MB of address space with
                         // its libraries (Qt for the sheet); the field cannot
                         // fit in what is left.
                         ProcessOptions options;
                         options.address_space_limit = 160UL << 20U;
                         // At 100,000,000 bytes the field stays under the 134,217,728-byte limit
                         // on a row, so the failure is one of memory and not of length. The row
                         // before it must still appear in the output.
                         const std::string field(100 * 1000 * 1000, '7');
                         return Batch(Header + "\n" + GoodRow + "\n" + field + "\n" + GoodRow + "\n", options);
                     },
                     3,
                     {GoodRow + GoodResults},
                     {},
                     {},
                     "srcbeam-calc: out of memory at line 3; lines from 3 on not "
                     "checked\n",
                     no_memory_limit,
                     ExpectRowsUpToFirstUnchecked});

    // 3. A malformed line is a row of its own; the batch goes on.
    cases.push_back({"3 stray quote mid-file",
                     [] { return Batch(Header + "\n" + GoodRow + "\n6\"00,300\n" + GoodRow + "\n"); },
                     1,
                     {GoodRow + GoodResults + ",,,,,,,,,,,,,,line 3: stray quote in an unquoted field,\r\n" + GoodRow +
                      GoodResults},
                     {},
                     {},
                     ""});
    // The quoted field ends after 600, so the 0 that follows is the fault. The row after it is
    // still calculated.
    cases.push_back({"3 text after a closing quote",
                     [] { return Batch(Header + "\n\"600\"0,300\n" + GoodRow + "\n"); },
                     1,
                     {"line 2: stray quote in a quoted field,\r\n" + GoodRow + GoodResults},
                     {},
                     {},
                     ""});
    cases.push_back({"3 unterminated quote takes in the lines after it",
                     [] { return Batch(Header + "\n" + GoodRow + "\n\"600,300\n" + GoodRow + "\n" + GoodRow + "\n"); },
                     3,
                     {GoodRow + GoodResults + ",,,,,,,,,,,,,,line 3: unterminated quote,\r\n"},
                     {},
                     {},
                     "srcbeam-calc: lines 4 to 5 not checked: they follow the unterminated quote of line 3\n"});
    // Here no line follows the open quote, so nothing went unchecked: the row's own error is
    // enough, with status 1 and an empty standard error.
    cases.push_back({"3 unterminated quote on the last line",
                     [] { return Batch(Header + "\n" + GoodRow + "\n\"600,300"); },
                     1,
                     {",,,,,,,,,,,,,,line 3: unterminated quote,\r\n"},
                     {},
                     {},
                     ""});

    // 5. No input forges a line of output.
    cases.push_back({"5 line break in the steel grade",
                     [] {
                         // The echoed value must show the break as a backslash and an n. The text
                         // that must be absent starts with a real line break, so the escaped form
                         // does not match it.
                         return Calc(With(WorkedExample, {"--state", "steel=Q235\nbending=9999"}));
                     },
                     1,
                     {"state.SteelGrade=Q235\\nbending=9999\n"},
                     {"\nbending=9999"},
                     {},
                     "'Q235\\nbending=9999' is not a valid steel grade.\nin: steel\n"});
    cases.push_back({"5 escape sequence in a field",
                     [] { return Calc({"h=\x1b[2J"}); },
                     1,
                     {},
                     {},
                     {},
                     "'\\x1b[2J' is not a valid floating point value.\nin: h\n"});
    // The key ends at the first equals sign, so the line break belongs to the key and "1=2" would
    // be its value.
    cases.push_back({"5 line break in a key",
                     [] { return Calc({"bogus\nbending=1=2"}); },
                     2,
                     {},
                     {},
                     {},
                     "srcbeam-calc: unknown key 'bogus\\nbending' (see --help)\n"});

    // 6. Messages name the input and the line.
    cases.push_back({"6 empty text names its key",
                     [] { return Calc({"h="}); },
                     1,
                     {},
                     {},
                     {},
                     "'' is not a valid floating point value.\nin: h\n"});
    cases.push_back({"6 overflow on storing names its key",
                     [] { return Calc({"h=1E500"}); },
                     1,
                     {},
                     {},
                     {},
                     "Floating point overflow.\nin: h\n"});
    cases.push_back({"6 overflow after the unit factor names its key",
                     [] {
                         // 1E305 still fits a double, whose largest value is about 1.8E308, so the
                         // overflow can only arise after the text has been read.
                         return Calc(With(WorkedExample, {"ms=1E305", "ml=1", "span=1"}));
                     },
                     1,
                     {},
                     {},
                     {},
                     "Floating point overflow.\nin: ms\n"});
    cases.push_back({"6 a fault in a formula names none",
                     [] {
                         std::vector<std::string> args = WorkedExample;
                         // The expected text is exact and has no "in:" line, because a fault
                         // inside a formula belongs to no single input.
                         args[1] = "b=0";
                         return Calc(args);
                     },
                     1,
                     {},
                     {},
                     {},
                     "Floating point division by zero.\n"});
    // The row has the header's eleven fields, with span blank, so the field count is not at fault.
    // The error-input column names ml, for which this header has no column.
    cases.push_back({"6 batch error-input column",
                     [] { return Batch(Header + ",ms,span\n" + GoodRow + ",200,\n"); },
                     1,
                     {",error,error-input\r\n", ",line 2: '' is not a valid floating point value.,ml\r\n"},
                     {},
                     {},
                     ""});
    cases.push_back({"6 CR-only line ends are counted",
                     [] { return Batch(Header + "\r" + GoodRow + "\r6\"00\r600,300\r"); },
                     1,
                     {"line 3: stray quote in an unquoted field,", "line 4: 2 fields where the header has 9,"},
                     {},
                     {},
                     ""});
    cases.push_back({"6 mixed line ends are counted",
                     [] { return Batch(Header + "\r\n" + GoodRow + "\n\n600\r\n\"6\n00\"\r\n"); },
                     1,
                     {"line 4: 1 fields where the header has 9,", "lines 5 to 6: 1 fields where the header has 9,"},
                     {},
                     {},
                     ""});
    cases.push_back(
        {"6 no arguments is a usage error", [] { return Calc({}); }, 2, {}, {}, {"Usage: srcbeam-calc [--state]"}, {}});

    // 7. A separator that a number could hold is refused.
    for (const std::string separator : {"5", "-", "+", "e", "E", " ", "\t", "\x7f"}) {
        // Joining the separator to the option with "=" keeps "-" and the blank inside one
        // argument, so neither can be taken for another option or lost.
        cases.push_back({"7 separator '" + separator + "'",
                         [separator] { return Calc(With(WorkedExample, {"--decimal-separator=" + separator})); },
                         2,
                         {},
                         {},
                         {"--decimal-separator cannot be"},
                         {}});
    }

    // 8. A long field is read whole but quoted short.
    cases.push_back({"8 long text in a message",
                     [long_text] { return Calc({"h=" + long_text + "x"}); },
                     1,
                     {},
                     {},
                     {},
                     "'" + long_text.substr(0, 64) +
                         "\u2026 (100001 characters)' is not a valid floating point "
                         "value.\nin: h\n"});
    // The field must come back whole in its own steel column, followed by five empty results,
    // while the error column quotes just 64 characters of it.
    cases.push_back({"8 20 MB field in a batch",
                     [huge_text] { return Batch(Header + ",steel\n" + GoodRow + "," + huge_text + "\n"); },
                     1,
                     {"," + huge_text + ",,,,,,line 2: '" + huge_text.substr(0, 64) +
                      "\u2026 (20000000 characters)' is not a valid steel grade.,steel\r\n"},
                     {},
                     {},
                     "",
                     "",
                     [huge_text](const ProcessResult& r) {
                         // One echo takes 20,000,000 bytes and the other text has to fit in 1000,
                         // so a second full copy in the message would break the bound.
                         EXPECT_LT(r.out.size(), huge_text.size() + 1000) << "the field is echoed once";
                     }});
    return cases;
}

// The table is a temporary that lives until the end of the call, which keeps the small file system
// mounted while the cases run.
TEST(NothingLostNothingForged, EveryFinding)
{
    test::CheckFindings(Cases());
}

}  // namespace
}  // namespace srcbeam
