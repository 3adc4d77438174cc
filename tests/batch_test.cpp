/*
 * Runs the srcbeam-calc command as a process of its own, feeds it CSV on standard input and
 * compares its exit status, output and error text. The tests share Batch, which adds the CSV
 * arguments, and Header, to which they append the columns they need. The expected statuses form a
 * scale: 0 when every row ran, 1 when a row failed, 2 when the header cannot be used and 3 when
 * the file cannot be opened. A row's failure is looked for in its error column, a failure of the
 * whole batch on standard error.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "tests/process.h"

namespace srcbeam {
namespace {

using test::ProcessResult;

// The extra arguments go before "--csv -", which makes the command read the text from standard
// input. They may be options or KEY=TEXT inputs that hold for the whole batch.
ProcessResult Batch(const std::string& csv, const std::vector<std::string>& extra = {})
{
    std::vector<std::string> args = extra;
    args.emplace_back("--csv");
    args.emplace_back("-");
    return test::RunProcess(SRCBEAM_CALC_EXE, args, csv);
}

// Nine columns, enough for bending and shear; crack, stiffness and deflection also need ms, ml and
// span. Tests append further keys with a leading comma.
const std::string Header = "h,b,hs,bs,tf,tw,as,as-prime,bottom-count";

// The input mixes a byte order mark, CR LF and LF, while the expected output has no mark and ends
// every row in CR LF.
TEST(SrcbeamCalcBatch, RowsAreIndependentRunsAndAFailureDoesNotStopTheBatch)
{
    const ProcessResult r = Batch("\xEF\xBB\xBF" + Header + ",ms,ml,span\r\n" +
                                  "600,300,400,200,14,10,100,100,4,200,150,6\r\n"
                                  "600,0,400,200,14,10,100,100,4,,,\r\n"
                                  "600,300,400,200,14,10,100,100,4,,,\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, Header + ",ms,ml,span,bending,shear,crack,stiffness,deflection,error,error-input\r\n" +
                         "600,300,400,200,14,10,100,100,4,200,150,6,578.234916206075,613.884,0.0872517147907575,"
                         "71664167517114.7,7.83655234487835,,\r\n"
                         "600,0,400,200,14,10,100,100,4,,,,,,,,,line 3: Floating point division by zero.,\r\n"
                         "600,300,400,200,14,10,100,100,4,,,,578.234916206075,613.884,,,,,\r\n");
    // A row's failure is told in its own row only.
    EXPECT_EQ(r.err, "");
}

TEST(SrcbeamCalcBatch, QuotedFieldsKeepCommasQuotesAndBlanks)
{
    const ProcessResult r = Batch(Header + ",steel\n" + "\"600\",300,400,200,14,10,100,100,4,\"Q2\"\"35, x\"\n" +
                                      "600, 300,400,200,14,10,100,100,4,\"Q\n235\"\n",
                                  {"--decimal-separator=,"});
    EXPECT_EQ(r.exit_code, 1);
    // The grade holds a quote and a comma, so the echoed cell and the message repeating it are
    // both quoted again with the quote doubled.
    EXPECT_NE(r.out.find("\"Q2\"\"35, x\",,,,,,\"line 2: 'Q2\"\"35, x' is not a valid steel grade.\",steel\r\n"),
              std::string::npos)
        << r.out;
    // The line break inside the quotes makes this record span two lines of the file, and the
    // message names both.
    EXPECT_NE(r.out.find("\"Q\n235\",,,,,,\"lines 3 to 4: 'Q\n235' is not a valid steel grade.\",steel\r\n"),
              std::string::npos)
        << r.out;
    // With "," as the separator the result texts need quoting.
    const ProcessResult ok = Batch(Header + "\n600,300,400,200,14,10,100,100,4\n", {"--decimal-separator=,"});
    EXPECT_EQ(ok.exit_code, 0);
    EXPECT_NE(ok.out.find(",\"578,234916206075\",\"613,884\","), std::string::npos) << ok.out;
}

// The environment argument applies to all three rows. The ratio is the design value over the
// capacity: 500 / 578.235 gives 0.865 and 700 / 613.884 gives 1.140, which is above 1 and makes
// shear the check named in the verdict.
TEST(SrcbeamCalcBatch, CheckAddsRatioAndVerdictColumns)
{
    const ProcessResult r = Batch(Header + ",design-moment,design-shear,member\n" +
                                      "600,300,400,200,14,10,100,100,4,500,700,KL-1\n"
                                      "600,300,400,200,14,10,100,100,4,500,,KL-2\n"
                                      "600,300,400,200,14,10,100,100,4,x,,KL-3\n",
                                  {"--check", "environment=二a"});
    EXPECT_EQ(r.exit_code, 1);
    // Stiffness has no ratio column. The crack and deflection columns stay in every row, empty
    // here because the rows give no ms, ml or span.
    const std::string columns =
        ",bending,shear,crack,stiffness,deflection,error,error-input,bending-ratio,shear-ratio,crack-ratio,"
        "deflection-ratio,verdict\r\n";
    EXPECT_TRUE(r.out.starts_with(Header + ",design-moment,design-shear,member" + columns)) << r.out;
    EXPECT_NE(r.out.find(",KL-1,578.234916206075,613.884,,,,,,0.865,1.140,,,不满足 shear\r\n"), std::string::npos)
        << r.out;
    // Without a design shear its ratio is empty, and the verdict rests on bending alone.
    EXPECT_NE(r.out.find(",KL-2,578.234916206075,613.884,,,,,,0.865,,,,满足\r\n"), std::string::npos) << r.out;
    // A bad check value fails its row only.
    EXPECT_NE(
        r.out.find(",KL-3,,,,,,line 4: design-moment: 'x' is not a valid floating point value,design-moment,,,,,\r\n"),
        std::string::npos)
        << r.out;

    // Without --check a design value is echoed like any other input and adds no columns.
    const ProcessResult plain = Batch(Header + ",design-moment\n600,300,400,200,14,10,100,100,4,500\n");
    EXPECT_EQ(plain.out, Header + ",design-moment,bending,shear,crack,stiffness,deflection,error,error-input\r\n" +
                             "600,300,400,200,14,10,100,100,4,500,578.234916206075,613.884,,,,,\r\n");
}

TEST(SrcbeamCalcBatch, OneSheetPerRowNamedFromTheMemberColumn)
{
    // The process id keeps test runs at the same time out of each other's folder.
    const std::string dir = testing::TempDir() + "srcbeam-sheets-" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(dir);
    // The second row fails in the calculation and still gets its sheet, which the count of four
    // names below relies on.
    const ProcessResult r = Batch(Header + ",member\n" + "600,300,400,200,14,10,100,100,4,KL-1\n" +
                                      "600,0,400,200,14,10,100,100,4,../../escape\n" +
                                      "600,300,400,200,14,10,100,100,4,KL-1\n" + "600,300,400,200,14,10,100,100,4,\n",
                                  {"--sheet", dir});
    EXPECT_EQ(r.exit_code, 1);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
        EXPECT_GT(entry.file_size(), 1000U);
    }
    // A directory is listed in no fixed order. In byte order '-' comes before '.', so KL-1-2.pdf
    // precedes KL-1.pdf.
    std::sort(names.begin(), names.end());
    // A repeated member gets "-2", and an empty one is named by its row, 4, not by its line in the
    // file, 5. Slashes become underscores and the leading dots go, so "../../escape" stays a plain
    // file name in the folder.
    EXPECT_EQ(names, (std::vector<std::string>{"KL-1-2.pdf", "KL-1.pdf", "_.._escape.pdf", "row-4.pdf"}));
    std::filesystem::remove_all(dir);
}

// A bad header leaves no columns to read by and ends the batch with 2. A malformed or short row
// costs only itself and gives 1.
TEST(SrcbeamCalcBatch, HeaderAndSyntaxErrors)
{
    const ProcessResult unknown = Batch("h,width\n600,300\n");
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("'width'"), std::string::npos);

    EXPECT_EQ(Batch("h,b,h\n").exit_code, 2);
    EXPECT_EQ(Batch("").exit_code, 2);

    const ProcessResult malformed = Batch(Header + "\n600,300,400,200,14,10,100,100,4\n6\"00,300\n");
    EXPECT_EQ(malformed.exit_code, 1);
    EXPECT_EQ(malformed.err, "");
    EXPECT_NE(malformed.out.find("line 3: stray quote in an unquoted field"), std::string::npos) << malformed.out;
    // The good row before the malformed one keeps its results.
    EXPECT_NE(malformed.out.find("578.234916206075"), std::string::npos);

    const ProcessResult bad_header = Batch("h,\"b\"x\n600,300\n");
    EXPECT_EQ(bad_header.exit_code, 2);
    EXPECT_NE(bad_header.err.find("header row is malformed: line 1"), std::string::npos) << bad_header.err;

    const ProcessResult short_row = Batch(Header + "\n600,300\n");
    EXPECT_EQ(short_row.exit_code, 1);
    EXPECT_NE(short_row.out.find("line 2: 2 fields where the header has 9"), std::string::npos) << short_row.out;

    // A file that cannot be opened is an input failure, as with --input.
    const ProcessResult missing = test::RunProcess(SRCBEAM_CALC_EXE, {"--csv", "/nonexistent/beams.csv"});
    EXPECT_EQ(missing.exit_code, 3);
    EXPECT_EQ(missing.err, "srcbeam-calc: cannot open '/nonexistent/beams.csv': No such file or directory\n");
}

}  // namespace
}  // namespace srcbeam

namespace srcbeam {
namespace {

// A spreadsheet's header: blanks around the keys, any letter case, ';'
// between the fields when the header has no comma. The rows give the same
// results as the plain header's.
TEST(SrcbeamCalcBatch, SpreadsheetHeadersReadAsThePlainOne)
{
    const std::string row = "600,300,400,200,14,10,100,100,4\n";
    const ProcessResult plain = Batch(Header + "\n" + row, {"--decimal-separator=."});
    // Stops here on failure, since every comparison below is made with this output.
    ASSERT_EQ(plain.exit_code, 0);
    // Everything after the header line; the 2 skips its CR LF. The header is left out because the
    // inputs spell it differently.
    const std::string results = plain.out.substr(plain.out.find("\r\n") + 2);
    // A \x escape takes in every hex digit that follows. "\xBFh" ends in time only because h is
    // not one; a key starting with a to f would need the literal split.
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {"blanks", " h , b\t,hs,bs,tf,tw,as,as-prime ,bottom-count\n" + row},
        {"letter case", "H,B,HS,Bs,tf,tw,AS,As-Prime,BOTTOM-COUNT\n" + row},
        {"byte order mark and semicolons",
         "\xEF\xBB\xBFh;b;hs;bs;tf;tw;as;as-prime;bottom-count\r\n"
         "600;300;400;200;14;10;100;100;4\r\n"},
        {"quoted semicolons", "\"h\";b;hs;bs;tf;tw;as;as-prime;bottom-count\n\"600\";300;400;200;14;10;100;100;4\n"},
    };
    for (const auto& [name, csv] : inputs) {
        SCOPED_TRACE(name);
        const ProcessResult r = Batch(csv, {"--decimal-separator=."});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        // The echoed inputs are compared along with the results, so rows read with ';' must still
        // be written with commas.
        EXPECT_EQ(r.out.substr(r.out.find("\r\n") + 2), results);
    }
    // With ';' between the fields a comma is the decimal separator's.
    const ProcessResult comma = Batch("h;b;hs;bs;tf;tw;as;as-prime;bottom-count\n600,0;300;400;200;14;10;100;100;4\n",
                                      {"--decimal-separator=,"});
    EXPECT_EQ(comma.exit_code, 0);
    // "600,0" was read as one field and is quoted in the output, where the comma separates fields.
    EXPECT_NE(comma.out.find("\"600,0\",300,"), std::string::npos) << comma.out;
    // The same key twice is still a usage error, named as written.
    const ProcessResult twice = Batch("h, H\n1,2\n");
    EXPECT_EQ(twice.exit_code, 2);
    // The two keys match without regard to blanks and case, but the message keeps the blank and
    // the capital.
    EXPECT_EQ(twice.err, "srcbeam-calc: column ' H' given twice in the header (see --help)\n");
}

}  // namespace
}  // namespace srcbeam
