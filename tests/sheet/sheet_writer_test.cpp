#include "sheet/sheet_writer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/process.h"

namespace srcbeam::sheet {
namespace {

// The same worked example as srcbeam-calc's, written by the command itself:
// what a user gets is what is tested.
const std::vector<std::string> WorkedExample = {"h=600",
                                                "b=300",
                                                "hs=400",
                                                "bs=200",
                                                "tf=14",
                                                "tw=10",
                                                "as=100",
                                                "as-prime=100",
                                                "bottom-count=4",
                                                "ms=200",
                                                "ml=150",
                                                "span=6",
                                                "design-moment=500",
                                                "design-shear=700"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

bool HaveTool(const std::string& tool)
{
    return test::RunProcess("/bin/sh", {"-c", "command -v " + tool}).exit_code == 0;
}

// A tool found on the PATH, the file handed over as an argument, never as shell text.
std::string Tool(const std::string& tool, const std::string& file, const std::string& more)
{
    return test::RunProcess("/bin/sh", {"-c", "exec " + tool + " \"$0\"" + more, file}).out;
}

TEST(SheetFiles, PdfTextHoldsTheFiveResultsAndEmbedsItsFonts)
{
    if (!HaveTool("pdftotext") || !HaveTool("pdffonts")) {
        GTEST_SKIP() << "poppler-utils not installed";
    }
    QTemporaryDir dir;
    const std::string pdf = dir.filePath(QStringLiteral("sheet.pdf")).toStdString();
    const test::ProcessResult run = test::RunProcess(SRCBEAM_CALC_EXE, With(WorkedExample, {"--sheet", pdf}));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string text = Tool("pdftotext", pdf, " -");
    for (const std::string result :
         {"578.234916206075", "613.884", "0.0872517147907575", "71664167517114.7", "7.83655234487835"}) {
        EXPECT_NE(text.find(result), std::string::npos) << result;
    }
    // The page footer: the program and "第 n 页 / 共 N 页" (the extracted text of
    // a few Chinese characters comes out as their radical look-alikes).
    EXPECT_NE(text.find("srcbeam 1.0.0"), std::string::npos);
    EXPECT_NE(text.find("共"), std::string::npos);
    const std::string fonts = Tool("pdffonts", pdf, "");
    EXPECT_NE(fonts.find("NotoSansCJK"), std::string::npos) << fonts;
    // Every font line says "yes" in the embedded column.
    std::size_t lines = 0;
    for (std::size_t at = fonts.find("Identity-H"); at != std::string::npos; at = fonts.find("Identity-H", at + 1)) {
        EXPECT_EQ(fonts.substr(at, 40).find("yes"), std::string("Identity-H").size() + 7) << fonts;
        ++lines;
    }
    EXPECT_GT(lines, 0U);
}

TEST(SheetFiles, HtmlAndOdtAreWritten)
{
    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("sheet.html"));
    const QString odt = dir.filePath(QStringLiteral("sheet.odt"));
    for (const QString& path : {html, odt}) {
        const test::ProcessResult run = test::RunProcess(
            SRCBEAM_CALC_EXE, With(WorkedExample, {"project=<i>A&B</i>", "--sheet", path.toStdString()}));
        ASSERT_EQ(run.exit_code, 0) << run.err;
    }
    QFile htmlFile(html);
    ASSERT_TRUE(htmlFile.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(htmlFile.readAll());
    EXPECT_TRUE(page.contains(QStringLiteral("<svg")));
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;i&gt;A&amp;B&lt;/i&gt;")));
    EXPECT_FALSE(page.contains(QStringLiteral("<i>A")));
    EXPECT_TRUE(page.contains(QStringLiteral("578.234916206075")));
    QFile odtFile(odt);
    ASSERT_TRUE(odtFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(odtFile.read(2) == "PK") << "an ODF package is a zip file";
}

TEST(SheetFiles, FormatFollowsTheExtension)
{
    EXPECT_EQ(FormatOfPath(QStringLiteral("a/b.PDF")), SheetFormat::Pdf);
    EXPECT_EQ(FormatOfPath(QStringLiteral("b.htm")), SheetFormat::Html);
    EXPECT_EQ(FormatOfPath(QStringLiteral("b.odt")), SheetFormat::Odt);
    EXPECT_FALSE(FormatOfPath(QStringLiteral("b.docx")));
    EXPECT_FALSE(FormatOfPath(QStringLiteral("pdf")));
}

}  // namespace
}  // namespace srcbeam::sheet
