/*
 * Checks calculation sheets by running the program that SRCBEAM_CALC_EXE names on lists of
 * key=value arguments, then reading back the PDF, HTML or Word file it wrote. With and Replaced
 * derive argument lists from a base one, and SheetCases pairs such lists with an exit code and
 * expected texts, which two of the tests loop over. PDF and Word text comes back through outside
 * tools, HTML through a plain file read. Checks that need a missing tool are skipped, and each
 * test that writes files uses its own temporary directory. The last test calls FormatOfPath
 * directly.
 */
#include "sheet/sheet_writer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <iterator>
#include <map>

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

// Takes args by value, so the shared lists stay as they are and calls can be nested. It appends
// without looking for a key that is already there; Replaced is for those.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The shell's "command -v" exits with 0 when it finds the name. The name becomes part of the shell
// text, so pass a plain command name.
bool HaveTool(const std::string& tool)
{
    return test::RunProcess("/bin/sh", {"-c", "command -v " + tool}).exit_code == 0;
}

// A tool found on the PATH, the file handed over as an argument, never as shell text.
std::string Tool(const std::string& tool, const std::string& file, const std::string& more)
{
    // After "-c" and its text, the shell takes the next argument as $0, so the quoted file stays
    // one word even with blanks in its path. The options in more are shell text and come after the
    // file. Standard output is all that is returned.
    return test::RunProcess("/bin/sh", {"-c", "exec " + tool + " \"$0\"" + more, file}).out;
}

// Changes the value of a key that the list already has; a key that is missing leaves the list
// unchanged.
std::vector<std::string> Replaced(std::vector<std::string> args, const std::string& key, const std::string& text)
{
    // The "=" is part of the match, so replacing "b" changes "b=300" but not "bs=200" or
    // "bottom-count=4".
    const std::string prefix = key + "=";
    for (std::string& arg : args) {
        if (arg.starts_with(prefix)) {
            arg = prefix;
            arg += text;
        }
    }
    return args;
}

// A file that cannot be opened gives an empty string, so pair a check that some text is absent
// with one that other text is present.
std::string FileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Tries the import in the same interpreter that DocxText runs; a python3 elsewhere on the PATH
// does not count.
bool HaveDocxReader()
{
    return test::RunProcess("/usr/bin/python3", {"-c", "import docx"}).exit_code == 0;
}

// What Word shows: python-docx reads the paragraphs, the table cells and the
// footer's fields, as a user's script would.
std::string DocxText(const std::string& path)
{
    // The footer is printed as XML because its page numbers are field codes, which show up there
    // by name. The Python lines start at column zero, since the raw string passes any indentation
    // on to the interpreter.
    const std::string script = R"(import sys, docx
d = docx.Document(sys.argv[1])
for p in d.paragraphs: print(p.text)
for t in d.tables:
    for r in t.rows:
        for c in r.cells: print(c.text)
s = d.sections[0]
print(s.header.paragraphs[0].text)
print(s.footer._element.xml)
)";
    const test::ProcessResult run = test::RunProcess("/usr/bin/python3", {"-c", script, path});
    // A failed script is reported with its error output, and the caller still gets whatever was
    // printed before the failure.
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return run.out;
}

// One run of the command: name labels the failure messages, and exit_code must come back for every
// format the case is written in. The Word text is searched for texts too when python-docx is
// installed.
struct SheetCase {
    std::string name;
    std::vector<std::string> args;
    int exit_code;
    std::vector<std::string> texts;  // in the PDF's text and the HTML page alike
};

std::vector<SheetCase> SheetCases()
{
    // Written out in full because it leaves out design-moment and design-shear, which the worked
    // example has and With and Replaced cannot remove.
    const std::vector<std::string> neutral = {"h=600",  "b=300",  "concrete=C35", "hs=200",       "bs=100",
                                              "tf=8",   "tw=6",   "as=300",       "as-prime=300", "bottom-count=2",
                                              "ms=200", "ml=150", "span=6"};
    // Replaced is used for keys the worked example has, With for those it lacks, such as
    // environment or top-count. With span=10 the expected limit is 10000 / 300 = 33.33 mm. The
    // failed run exits with 1 and must still leave a sheet that names the step where it stopped.
    return {
        {"worked example",
         With(WorkedExample, {"project=电力示范工程", "member=土建 KL-1"}),
         0,
         {"计算结果汇总",
          "578.234916206075",
          "613.884",
          "0.0872517147907575",
          "71664167517114.7",
          "7.83655234487835",
          "5.782×10⁸",
          "4.442×10⁷",
          "1.140",
          "不满足",
          "结论：受剪承载力不满足要求。",
          "计算依据",
          "GB 50010",
          "一类（默认）",
          "电力示范工程",
          "土建 KL-1",
          "校对",
          "审核",
          "混凝土",
          "承载力",
          "满足",
          "截面图（比例 1:10，尺寸单位 mm）",
          "3 方法说明",
          "不计箍筋作用",
          "无截面限制条件",
          "GB 50017-2017",
          "本程序自带",
          "翼缘的力臂取",
          "ξb",
          "仅适用于均布荷载作用下的简支梁"}},
        {"neutral axis",
         neutral,
         0,
         {"计算结果汇总", "中和轴不通过型钢", "4.47146002181853", "16.2826004110775", "截面示意图（不按比例",
          "截面尺寸矛盾", "不适用"}},
        {"failed run",
         Replaced(WorkedExample, "b", "0"),
         1,
         {"计算在求受压区高度 x 时中止", "b = 0", "Floating point division by zero.", "不适用", "型钢翼缘宽于截面",
          "混凝土", "截面示意图（不按比例"}},
        {"10 m span in class 二a",
         With(Replaced(WorkedExample, "span", "10"), {"environment=二a"}),
         0,
         {"/ 300 = 10000 / 300 = 33.33 mm", "0.2 mm", "二a类", "GB 50010 表 3.4.3", "截面图（比例 1:10"}},
        {"uncracked under Ms",
         Replaced(Replaced(WorkedExample, "ms", "30"), "ml", "20"),
         0,
         {"计算结果汇总", "满足", "未开裂", "ψ 取下限 0.4"}},
        {"top bars far heavier than the bottom ones",
         With(Replaced(WorkedExample, "bottom-count", "2"), {"top-count=6", "top-diameter=25", "bottom-diameter=12"}),
         0,
         {"为负值，不是实际的刚度", "截面图（比例 1:10"}},
    };
}

// A section that cannot exist: page 1 says so, and nothing anywhere says
// 满足 or 不满足, while the five results stay what the formulas give.
TEST(SheetFiles, ASectionThatCannotExistGetsNoVerdict)
{
    if (!HaveTool("pdftotext")) {
        GTEST_SKIP() << "poppler-utils not installed";
    }
    QTemporaryDir dir;
    const std::string pdf = dir.filePath(QStringLiteral("sheet.pdf")).toStdString();
    // Here h=400 is the same as hs=400. The command must still exit with 0, since the
    // contradiction is reported in the sheet and not as a failed run.
    const test::ProcessResult run =
        test::RunProcess(SRCBEAM_CALC_EXE, With(Replaced(WorkedExample, "h", "400"), {"--sheet", pdf}));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // "-l 1" stops after the first page, and the final "-" sends the text to standard output.
    const std::string first = Tool("pdftotext", pdf, " -raw -l 1 -");
    EXPECT_NE(first.find("截面不能成立"), std::string::npos) << first;
    EXPECT_NE(first.find("截面尺寸矛盾"), std::string::npos) << first;
    const std::string all = Tool("pdftotext", pdf, " -raw -");
    // 满足 is also the end of 不满足, so this one search rules out both verdicts.
    EXPECT_EQ(all.find("满足"), std::string::npos) << all;
    // Also shows that text was extracted at all, as an empty string would pass the search above.
    EXPECT_NE(all.find("不适用"), std::string::npos);
}

// The sheets as a user writes them: the PDF's text layer (what searching and
// copying see), the HTML page and the Word document hold the summary and the searchable Chinese
// words, each unit spelled one way.
TEST(SheetFiles, SheetsHoldTheSummaryInEveryFormat)
{
    if (!HaveTool("pdftotext")) {
        GTEST_SKIP() << "poppler-utils not installed";
    }
    QTemporaryDir dir;
    // Every case writes to the same three paths, so its files have to be read before the next case
    // starts.
    for (const SheetCase& c : SheetCases()) {
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        const QString html = dir.filePath(QStringLiteral("sheet.html"));
        const QString docx = dir.filePath(QStringLiteral("sheet.docx"));
        std::map<std::string, std::string> texts;
        for (const QString& path : {pdf, html, docx}) {
            const test::ProcessResult run =
                test::RunProcess(SRCBEAM_CALC_EXE, With(c.args, {"--sheet", path.toStdString()}));
            // A wrong exit code ends the whole test, while the text checks below report each miss
            // and go on.
            ASSERT_EQ(run.exit_code, c.exit_code) << c.name << run.err;
        }
        // pdftotext leaves out the blanks between the CJK characters and digits of one line.
        texts["pdf"] = Tool("pdftotext", pdf.toStdString(), " -raw -");
        texts["html"] = FileText(html);
        // Without python-docx the map has no "docx" entry, and the loop below checks the other two
        // formats.
        if (HaveDocxReader()) {
            texts["docx"] = DocxText(docx.toStdString());
        }
        for (const auto& [format, text] : texts) {
            for (const std::string& expected : c.texts) {
                EXPECT_NE(text.find(expected), std::string::npos) << c.name << ", " << format << ": " << expected;
            }
            // The last three are Kangxi radicals that look like 力 and 土 but have other code
            // points. A PDF text layer can carry them in place of the ordinary characters, and a
            // search for 承载力 or 土建 would then find nothing.
            for (const std::string wrong : {"kN.m", "N.mm", "mm2", "mm4", "\u2f12", "⼒", "⼟"}) {
                EXPECT_EQ(text.find(wrong), std::string::npos) << c.name << ", " << format << ": " << wrong;
            }
        }
    }
}

// Splits at newlines and drops empty lines as well as any text after the last newline. pdftotext
// ends a page with a form feed, so "a\n\nb\n\f" gives "a" and "b", and the last entry is the last
// printed line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        if (end > start) {
            lines.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return lines;
}

// Every page has the project and member at its head and its number at its
// foot, and no page ends with a section heading or a caption that
// introduces what follows.
TEST(SheetFiles, EveryPageHasItsHeaderAndNoHeadingEndsAPage)
{
    if (!HaveTool("pdftotext") || !HaveTool("pdfinfo")) {
        GTEST_SKIP() << "poppler-utils not installed";
    }
    QTemporaryDir dir;
    const std::string pdf = dir.filePath(QStringLiteral("sheet.pdf")).toStdString();
    for (const SheetCase& c : SheetCases()) {
        std::vector<std::string> args;
        // Drops the case's own project and member, so that each key is given once, with the values
        // the header is checked for.
        std::copy_if(c.args.begin(), c.args.end(), std::back_inserter(args), [](const std::string& arg) {
            return !arg.starts_with("project=") && !arg.starts_with("member=");
        });
        const test::ProcessResult run =
            test::RunProcess(SRCBEAM_CALC_EXE, With(args, {"project=示范", "member=KL-2", "--sheet", pdf}));
        ASSERT_EQ(run.exit_code, c.exit_code) << c.name << run.err;
        const std::string info = Tool("pdfinfo", pdf, "");
        const std::size_t at = info.find("Pages:");
        // Stops here when the label is missing, because at + 6 would then be a meaningless
        // position.
        ASSERT_NE(at, std::string::npos);
        // "Pages:" is 6 characters long; stoi skips the blanks after it and stops at the end of
        // the number.
        const int pages = std::stoi(info.substr(at + 6));
        for (int page = 1; page <= pages; ++page) {
            const std::string number = std::to_string(page);
            // The body first, then the header and the footer painted over it.
            std::string options = " -raw -f ";
            // The same number for -f and -l extracts just this page.
            options += number;
            options += " -l ";
            options += number;
            options += " -";
            const std::vector<std::string> lines = Lines(Tool("pdftotext", pdf, options));
            // The header, the footer and the last body line are counted from the end, and with
            // fewer than three lines the unsigned subtractions below would wrap around.
            ASSERT_GE(lines.size(), 3U) << c.name << " page " << page;
            const std::string& header = lines[lines.size() - 2];
            EXPECT_NE(header.find("工程名称：示范"), std::string::npos) << c.name << " page " << page;
            EXPECT_NE(header.find("构件名称：KL-2"), std::string::npos) << c.name << " page " << page;
            EXPECT_NE(lines.back().find("第 " + number + " 页 / 共 " + std::to_string(pages) + " 页"),
                      std::string::npos)
                << c.name << " page " << page;
            const std::string& foot = lines[lines.size() - 3];
            // A section heading: one digit, a blank and Chinese ("5 承载力计算").
            const bool heading = foot.size() > 2 && foot[0] >= '1' && foot[0] <= '9' && foot[1] == ' ' &&
                                 static_cast<unsigned char>(foot[2]) >= 0x80;
            EXPECT_FALSE(heading) << c.name << " page " << page << ": " << foot;
            // A full-width colon at the end marks a caption whose table or formula would start on
            // the next page.
            EXPECT_FALSE(foot.ends_with("：")) << c.name << " page " << page << ": " << foot;
        }
    }
}

TEST(SheetFiles, PdfEmbedsItsFonts)
{
    if (!HaveTool("pdffonts")) {
        GTEST_SKIP() << "poppler-utils not installed";
    }
    QTemporaryDir dir;
    const std::string pdf = dir.filePath(QStringLiteral("sheet.pdf")).toStdString();
    const test::ProcessResult run = test::RunProcess(SRCBEAM_CALC_EXE, With(WorkedExample, {"--sheet", pdf}));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string fonts = Tool("pdffonts", pdf, "");
    EXPECT_NE(fonts.find("SrcbeamSheet"), std::string::npos) << fonts;
    // Every font line says "yes" in the embedded column.
    std::size_t lines = 0;
    for (std::size_t at = fonts.find("Identity-H"); at != std::string::npos; at = fonts.find("Identity-H", at + 1)) {
        // The encoding column is 16 characters wide plus a blank, so the embedded column starts 17
        // after the match: 10 for "Identity-H" and 7 blanks. A "yes" found further on belongs to a
        // later column, and the comparison fails.
        EXPECT_EQ(fonts.substr(at, 40).find("yes"), std::string("Identity-H").size() + 7) << fonts;
        ++lines;
    }
    // Without a match the loop would check nothing and the test would pass.
    EXPECT_GT(lines, 0U);
}

TEST(SheetFiles, HtmlEscapesAndWordHasPageNumbersAndThePicture)
{
    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("sheet.html"));
    const QString docx = dir.filePath(QStringLiteral("sheet.docx"));
    for (const QString& path : {html, docx}) {
        // The project name holds markup characters, which HTML and the XML inside a Word file both
        // have to escape.
        const test::ProcessResult run = test::RunProcess(
            SRCBEAM_CALC_EXE, With(WorkedExample, {"project=<i>A&B</i>", "--sheet", path.toStdString()}));
        ASSERT_EQ(run.exit_code, 0) << run.err;
    }
    const std::string page = FileText(html);
    EXPECT_NE(page.find("<svg"), std::string::npos);
    EXPECT_NE(page.find("&lt;i&gt;A&amp;B&lt;/i&gt;"), std::string::npos);
    EXPECT_EQ(page.find("<i>A"), std::string::npos);
    EXPECT_NE(page.find("M<sub>u</sub>"), std::string::npos);
    EXPECT_EQ(FileText(docx).substr(0, 2), "PK") << "a Word document is a zip package";
    // Placed after the HTML and zip checks, so those still run without python-docx.
    if (!HaveDocxReader()) {
        GTEST_SKIP() << "python3-docx not installed";
    }
    const std::string text = DocxText(docx.toStdString());
    // python-docx returns the decoded text, so the name must come back exactly as typed; escaping
    // it twice would leave "&lt;" here.
    EXPECT_NE(text.find("<i>A&B</i>"), std::string::npos);
    EXPECT_NE(text.find("PAGE"), std::string::npos);
    EXPECT_NE(text.find("NUMPAGES"), std::string::npos);
    const test::ProcessResult picture = test::RunProcess(
        "/usr/bin/python3",
        {"-c", "import sys, docx; print(len(docx.Document(sys.argv[1]).inline_shapes))", docx.toStdString()});
    // Expects exactly one inline picture; the newline comes from Python's print.
    EXPECT_EQ(picture.out, "1\n");
}

// Upper and lower case in the extension make no difference. An unknown extension, or a bare "pdf"
// without a dot, gives no format.
TEST(SheetFiles, FormatFollowsTheExtension)
{
    EXPECT_EQ(FormatOfPath(QStringLiteral("a/b.PDF")), SheetFormat::Pdf);
    EXPECT_EQ(FormatOfPath(QStringLiteral("b.htm")), SheetFormat::Html);
    EXPECT_EQ(FormatOfPath(QStringLiteral("b.Docx")), SheetFormat::Docx);
    EXPECT_FALSE(FormatOfPath(QStringLiteral("b.odt")));
    EXPECT_FALSE(FormatOfPath(QStringLiteral("pdf")));
}

}  // namespace
}  // namespace srcbeam::sheet
