// The batch on several threads: the input read in blocks cut where records
// begin, the rows run on threads and written in input order. Whatever the
// block size and the thread count, the records, the output, the messages and
// the exit status are those of one thread reading the whole input at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calc/decimal_separator.h"
#include "calc/problem.h"
#include "cli/batch_run.h"
#include "cli/csv_blocks.h"
#include "cli/csv_reader.h"
#include "tests/process.h"

namespace srcbeam {
namespace {

using namespace cli;

const std::string Header = "h,b,hs,bs,tf,tw,as,as-prime,bottom-count,ms,ml,span,member";
// Twelve fields, one short of Header, so a row built from this must append its own member. The
// long-cells input does so with members of 70000 characters and more.
const std::string Unnamed = "600,300,400,200,14,10,100,100,4,200,150,6";
// Thirteen fields, as many as Header names, so this row runs. Appending one more, as in Good +
// ",extra", makes fourteen and turns it into a row that fails on its field count.
const std::string Good = Unnamed + ",B1";

// Replaces every comma, quoted or not, so it suits only texts such as Header and Good whose commas
// all separate fields. The text is taken by value, which leaves the shared constants as they are.
std::string Semicolons(std::string text)
{
    std::replace(text.begin(), text.end(), ',', ';');
    return text;
}

// Inputs whose records and lines are easy to get wrong when cut apart.
struct AwkwardInput {
    const char* name;
    std::string text;
};

// Each text aims at one way a cut can go wrong: between the bytes of a mark or a CR LF pair,
// inside quotes, or inside a record that is already spoiled. A new reader case belongs here, since
// both the record test and the batch test run over the whole list.
std::vector<AwkwardInput> AwkwardInputs()
{
    // Ends in CR LF; inputs that need another line end after the header build it from Header
    // themselves.
    const std::string h = Header + "\r\n";
    return {
        {"byte order mark, CRLF", "\xEF\xBB\xBF" + h + Good + "\r\n" + Good + "\r\n"},
        {"CR line ends, no end at the end", Header + "\r" + Good + "\r\r" + Good},
        {"quoted line breaks of every kind",
         h + Good + ",\"a\r\nb\rc\nd\"\r\n" + Good + "\r\n" + "600,0,400,200,14,10,100,100,4,,,,\"x\r\n\r\ny\"\n"},
        {"doubled quotes and quoted commas", h + "\"6\"\"00\",300\r\n\"\",\"\"\"\",\",,\"\n" + Good + "\n"},
        {"stray quotes of both kinds", h + "6\"00,300\r\n" + Good + "\r\n\"600\"x,1\n" + Good + "\n"},
        {"stray quote, then a long spoiled rest", h + "1\"" + std::string(300, 'z') + "\"\"\n" + Good + "\n"},
        {"unterminated quote at the end", h + Good + "\r\n600,\"300\r\n" + Good + "\r\n" + Good},
        {"unterminated quote on the last line", h + Good + "\n\""},
        {"blank lines everywhere", "\r\n\n\r" + h + "\n\r\n" + Good + "\r\n\r\n\n" + Good + "\n\n"},
        {"failing rows and field counts", h + "600,0,400,200,14,10,100,100,4,,,,\n1,2\n" + Good + ",extra\n" + Good},
        {"header only", h},
        {"nothing", ""},
        {"a malformed header", "h,\"b\"x\n" + Good + "\n"},
        {"semicolons after blank lines, quoted ones and line breaks",
         "\xEF\xBB\xBF\r\n\n" + Semicolons(Header) + "\r\n" + Semicolons(Good) + ";\"a;b\r\nc\"\r\n" + "6\"00;300\n" +
             "\"600,5\";\"300\";\"\"\"\"\r\n" + Semicolons(Good) + "\n"},
        {"a header with commas and semicolons", "h;b,hs\n600;300,400\n\"a;b\",c\n"},
        // Lines whose quotes all close on them are split without libcsv;
        // the others go to it. Both must read what libcsv reads.
        {"quoted fields closing on their line",
         h + "\"\",\"\"\"\"\",\"a\"\"\"\"b\"\"\",\"\",\n\"600\"\r\n,\"\"\r\n\"x\",\"\"\"\"\"\"\n" + Good + ",\"" +
             std::string(200, 'q') + "\"\n"},
        {"quotes that do not close on their line or stray after a closing one",
         h + "\"\"\"\n\"\n\"a\"\"\r\n\",\"\"\"\n\"a\" ,b\n\"a\"\"x\"y\n1,\"2\"3\n" + Good + "\n"},
        // Cells long enough that the threads echo them from the block
        // instead of copying them into their output.
        {"long cells, quoted and not", h + Unnamed + ",\"" + std::string(70000, 'm') + ",x\"\r\n" + Unnamed + "," +
                                           std::string(70000, 'n') + "\r\n" + Unnamed + ",\"" +
                                           std::string(70000, 'o') + "\"\"\"\"\n" + Good + "\n"},
    };
}

// What a batch gave: the output, the exit status, or the error it raised.
struct BatchRun {
    std::string out;
    // One of "status N", "error N: message" or "problem N". The leading word keeps a returned
    // status apart from a thrown error with the same number.
    std::string outcome;
    // Compares output and outcome together, so one EXPECT_EQ on two runs covers both.
    bool operator==(const BatchRun&) const = default;
};

// Runs the batch inside the test process, where the block size can be set through BatchOptions.
// Anything thrown is turned into text, so a run that fails can be compared with another just like
// one that ends normally.
BatchRun RunBatchOn(const std::string& text, std::size_t jobs, std::size_t block_bytes, bool json)
{
    // Set on every run so that the result texts do not follow whatever separator was in force
    // before.
    SetDecimalSeparator(".");
    BatchOptions options;
    options.jobs = jobs;
    options.block_bytes = block_bytes;
    options.json = json;
    // The CSV form runs with the check columns and the JSON form without, so the one flag covers
    // both ways of writing a row.
    options.check = !json;
    std::istringstream in(text);
    std::ostringstream out;
    BatchRun run;
    try {
        run.outcome = "status " + std::to_string(static_cast<int>(RunBatch(in, "input", out, options)));
    } catch (const CommandError& error) {
        run.outcome = "error " + std::to_string(static_cast<int>(error.Status())) + ": " + error.what();
    } catch (const ProblemError& error) {
        run.outcome = "problem " + std::to_string(static_cast<int>(error.problem().kind));
    }
    // Taken after the try block, so the output written before an error is compared as well.
    run.out = out.str();
    return run;
}

// Every record as read: lines, problem and fields, then the error that ended
// the reading.
std::string Records(const std::function<void(const CsvRecordHandler&)>& read)
{
    // The handler below appends to this text as records arrive, so their order counts in the
    // comparison too.
    std::string records;
    const CsvRecordHandler note = [&records](CsvRecord& record) {
        // A record without a problem shows as empty brackets, which keeps a problem from being
        // mistaken for a field.
        records += LinesText(record.first_line, record.last_line) + " [" + std::string(record.problem) + "]";
        // The angle brackets make an empty field visible as <> and tell a record with one empty
        // field from a record with none. The views are copied into the text while the handler
        // still runs.
        for (const std::string_view field : record.fields) {
            records += " <" + std::string(field) + ">";
        }
        records += '\n';
    };
    // An input error becomes the last line of the text, so the records delivered before it still
    // count. Any other exception passes through and fails the test.
    try {
        read(note);
    } catch (const CsvInputError& error) {
        records += std::string("error: ") + error.what() + '\n';
    }
    return records;
}

// Reads the text through CsvBlockReader and hands each block to ReadCsvBlock until Next gives
// nothing. An error thrown by either leaves the loop and is noted by Records, just as for the
// whole read.
std::string RecordsInBlocks(const std::string& text, std::size_t block_bytes)
{
    return Records([&](const CsvRecordHandler& handler) {
        std::istringstream in(text);
        CsvBlockReader blocks(in, block_bytes);
        while (std::optional<CsvBlock> block = blocks.Next()) {
            ReadCsvBlock(*block, "input", handler);
            // Later blocks are read into the storage of earlier ones.
            blocks.Recycle(std::move(block->bytes));
        }
    });
}

// ReadCsv on the whole text sets the reference, so this shows that cutting changes nothing, not
// that the records themselves are right.
TEST(CsvBlocks, RecordsAreThoseOfTheWholeInputForEveryBlockSize)
{
    for (const AwkwardInput& input : AwkwardInputs()) {
        SCOPED_TRACE(input.name);
        const std::string whole = Records([&](const CsvRecordHandler& handler) {
            std::istringstream in(input.text);
            ReadCsv(in, "input", handler);
        });
        // The small sizes ask for a cut at almost every byte. The last, 1048576, is larger than
        // any of the inputs, the longest being a little over 210000 bytes, so it covers a text
        // that needs no cut.
        for (const std::size_t block_bytes : {1, 2, 3, 5, 17, 64, 1 << 20}) {
            SCOPED_TRACE(block_bytes);
            EXPECT_EQ(RecordsInBlocks(input.text, block_bytes), whole);
        }
    }
}

TEST(BatchJobs, OutputAndStatusAreThoseOfOneThreadReadingAtOnce)
{
    for (const bool json : {false, true}) {
        for (const AwkwardInput& input : AwkwardInputs()) {
            SCOPED_TRACE(std::string(input.name) + (json ? ", JSON" : ", CSV"));
            // The reference is one thread with a block size larger than every input.
            const BatchRun whole = RunBatchOn(input.text, 1, 1 << 20, json);
            // One thread is repeated here with small blocks: a mismatch that already shows with
            // jobs 1 comes from the cutting, one that shows only with 2 or 3 from sharing out the
            // rows.
            for (const std::size_t jobs : {1, 2, 3}) {
                for (const std::size_t block_bytes : {1, 7, 40}) {
                    SCOPED_TRACE("jobs " + std::to_string(jobs) + ", blocks of " + std::to_string(block_bytes));
                    EXPECT_EQ(RunBatchOn(input.text, jobs, block_bytes, json), whole);
                }
            }
        }
    }
}

// The command itself, on a file of many blocks mixing every kind of row.
TEST(BatchJobs, CommandGivesTheSameBytesOnAnyNumberOfThreads)
{
    std::string csv = "\xEF\xBB\xBF" + Header + "\r\n";
    const std::vector<std::string> rows = {
        Good + "\r\n",
        "600,0,400,200,14,10,100,100,4,,,,zero width\n",
        "600,300,400,200,14,10,100,100,4,200,150,6,\"multi\r\nline, \"\"quoted\"\"\"\r\n",
        "6\"00,300\r\n",
        "\"600\"x,300\n",
        "1,2,3\r",
        "\r\n\n",
        "600,300,400,200,14,10,100,100,4,,,,\"中文\"\n",
    };
    // The step of 7 has no common factor with the 8 rows, so every eight turns use each row once,
    // and i / 8 shifts the start of the next eight. The first turns take rows 0, 7, 6, 5, 4, 3, 2,
    // 1 and the next 1, 0, 7, 6, 5, 4, 3, 2. The text grows until it holds at least 614400 bytes.
    for (std::size_t i = 0; csv.size() < std::size_t{600} * 1024; ++i) {
        csv += rows[(i * 7 + i / rows.size()) % rows.size()];
    }
    // The open quote runs to the end of the input, so the last record never closes.
    csv += "600,\"300\r\nunterminated";
    const test::ProcessResult one =
        test::RunProcess(SRCBEAM_CALC_EXE, {"--decimal-separator=.", "--check", "--jobs", "1", "--csv", "-"}, csv);
    // The status is 3 rather than the 1 of failing rows, although the file holds those too: the
    // unterminated end outranks them.
    EXPECT_EQ(one.exit_code, 3);
    EXPECT_NE(one.err.find("not checked"), std::string::npos) << one.err;
    for (const char* jobs : {"2", "3"}) {
        for (const char* format : {"--check", "--json"}) {
            SCOPED_TRACE(std::string(jobs) + " threads, " + format);
            // The --check run on one thread is reused and only --json needs a reference of its
            // own. The std::string matters, since == on two char pointers would compare addresses.
            const test::ProcessResult reference =
                format == std::string("--check")
                    ? one
                    : test::RunProcess(SRCBEAM_CALC_EXE, {"--decimal-separator=.", format, "--jobs", "1", "--csv", "-"},
                                       csv);
            const test::ProcessResult many = test::RunProcess(
                SRCBEAM_CALC_EXE, {"--decimal-separator=.", format, "--jobs", jobs, "--csv", "-"}, csv);
            EXPECT_EQ(many.exit_code, reference.exit_code);
            EXPECT_EQ(many.err, reference.err);
            // EXPECT_EQ would print both outputs on a mismatch, each of them hundreds of kilobytes
            // long.
            EXPECT_TRUE(many.out == reference.out) << "outputs differ";
        }
    }
}

// 0 and 1025 lie just outside the two ends of the range, while "+2" and "2x" show that the whole
// text must be plain digits. The other cases lack the value, give it twice or leave out --csv.
TEST(BatchJobs, ThreadCountsThatCannotBeUsed)
{
    const struct {
        std::vector<std::string> args;
        // Only a part of the message, looked for anywhere in standard error.
        std::string err;
    } cases[] = {
        {{"--jobs", "0", "--csv", "-"}, "--jobs needs a number of threads from 1 to 1024, got '0'"},
        {{"--jobs=1025", "--csv", "-"}, "--jobs needs a number of threads from 1 to 1024, got '1025'"},
        {{"--jobs", "+2", "--csv", "-"}, "--jobs needs a number of threads from 1 to 1024, got '+2'"},
        {{"--jobs", "2x", "--csv", "-"}, "--jobs needs a number of threads from 1 to 1024, got '2x'"},
        {{"--csv", "-", "--jobs"}, "--jobs needs a number of threads"},
        {{"--jobs=2", "--jobs=2", "--csv", "-"}, "--jobs given twice"},
        {{"--jobs=2", "h=600"}, "--jobs goes with --csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        // The input holds a good header, so the refusal comes from the arguments and not from the
        // CSV.
        const test::ProcessResult r = test::RunProcess(SRCBEAM_CALC_EXE, c.args, Header + "\n");
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace srcbeam
