#include <gtest/gtest.h>

#include "tests/process.h"

namespace srcbeam {
namespace {

using test::ProcessResult;

ProcessResult Batch(const std::string& csv, const std::vector<std::string>& extra = {})
{
    std::vector<std::string> args = extra;
    args.emplace_back("--csv");
    args.emplace_back("-");
    return test::RunProcess(SRCBEAM_CALC_EXE, args, csv);
}

const std::string Header = "h,b,hs,bs,tf,tw,as,as-prime,bottom-count";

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
                         "600,0,400,200,14,10,100,100,4,,,,,,,,,Floating point division by zero.,\r\n"
                         "600,300,400,200,14,10,100,100,4,,,,578.234916206075,613.884,,,,,\r\n");
    EXPECT_EQ(r.err, "");
}

TEST(SrcbeamCalcBatch, QuotedFieldsKeepCommasQuotesAndBlanks)
{
    const ProcessResult r = Batch(Header + ",steel\n" + "\"600\",300,400,200,14,10,100,100,4,\"Q2\"\"35, x\"\n" +
                                      "600, 300,400,200,14,10,100,100,4,\"Q\n235\"\n",
                                  {"--decimal-separator=,"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("\"Q2\"\"35, x\",,,,,,\"'Q2\"\"35, x' is not a valid steel grade.\",steel\r\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"Q\n235\",,,,,,\"'Q\n235' is not a valid steel grade.\",steel\r\n"), std::string::npos)
        << r.out;
    // With "," as the separator the result texts need quoting.
    const ProcessResult ok = Batch(Header + "\n600,300,400,200,14,10,100,100,4\n", {"--decimal-separator=,"});
    EXPECT_EQ(ok.exit_code, 0);
    EXPECT_NE(ok.out.find(",\"578,234916206075\",\"613,884\","), std::string::npos) << ok.out;
}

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
    EXPECT_NE(malformed.out.find("578.234916206075"), std::string::npos);

    const ProcessResult bad_header = Batch("h,\"b\"x\n600,300\n");
    EXPECT_EQ(bad_header.exit_code, 2);
    EXPECT_NE(bad_header.err.find("header row is malformed: line 1"), std::string::npos) << bad_header.err;

    const ProcessResult short_row = Batch(Header + "\n600,300\n");
    EXPECT_EQ(short_row.exit_code, 1);
    EXPECT_NE(short_row.out.find("line 2: 2 fields where the header has 9"), std::string::npos) << short_row.out;

    const ProcessResult missing = test::RunProcess(SRCBEAM_CALC_EXE, {"--csv", "/nonexistent/beams.csv"});
    EXPECT_EQ(missing.exit_code, 2);
}

}  // namespace
}  // namespace srcbeam
