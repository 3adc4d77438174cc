/*
 * Checks that beam files come back unchanged from writing and reading, that malformed ones are
 * refused with an exact message and line, and that a failed save leaves the old file whole. The
 * parsing and conversion tests work on strings in memory, while the reading and saving tests use a
 * TemporaryFolder or a device file. WorkedExample supplies the beam that is saved, and the bytes
 * on disk are compared with a second serialization of it, so its text must come out the same each
 * time. Saves that need fewer rights or a size limit run in a forked child, which reports back
 * through its exit code.
 */
#include "beamfile/beam_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/calc_fixture.h"

namespace srcbeam::beamfile {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so a lost file shows up as a failed comparison and not as an exception.
std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// The stream is a temporary that closes at the end of the statement, so the contents are written
// out before the caller goes on. An existing file is truncated first.
void Spit(const fs::path& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

// A fresh folder for one test, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        // mkdtemp replaces the six X characters in place and returns a pointer into this same
        // string, so the pattern must be writable and is copied into path_ before it goes out of
        // scope.
        std::string pattern = (fs::temp_directory_path() / "beamfile-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder()
    {
        // Deleting entries needs write and search rights on the folder itself, so the owner gets
        // them back first; a test that took them away would otherwise leave the folder behind.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(path_);
    }
    // A copy would remove the same folder when destroyed, while the original may still be using
    // it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    [[nodiscard]] const fs::path& Path() const { return path_; }
    // Lists hidden files too, so a temporary file left by a save shows up whatever its name.
    [[nodiscard]] std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives entries in no fixed order, so the names are sorted before
        // tests compare them with a list.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path path_;
};

// Starts from the texts without loads and adds its own moment and span; no long-term moment is
// set. Inputs whose text equals the default are absent from the file, not written out. The "200.5"
// gives the file a text that really contains a decimal separator.
BeamFile WorkedExample()
{
    BeamFile file;
    file.inputs = test::WorkedExampleTexts(false);
    file.inputs.Set(Input::ConcreteGrade, "C25");
    file.inputs.Set(Input::SteelGrade, "Q235");
    file.inputs.Set(Input::ShortTermMoment, "200.5");
    file.inputs.Set(Input::Span, "6");
    return file;
}

TEST(BeamFile, WrittenAndReadBackGivesTheSameTexts)
{
    BeamFile file = WorkedExample();
    // Texts as typed, however odd: blanks, quotes, a backslash, Chinese, a
    // NUL byte and an empty field all come back character for character.
    file.inputs.Set(Input::Depth, "  600 ");
    file.inputs.Set(Input::SteelGrade, "Q\"2\\35 钢");
    // The length 4 is needed because a plain literal would end at the NUL and leave just "3". The
    // literal is split because "\000" in one piece would be read as a single octal escape,
    // swallowing the two zeros.
    file.inputs.Set(Input::Width, std::string("3\0"
                                              "00",
                                              4));
    file.inputs.Set(Input::LongTermMoment, "");
    file.decimalSeparator = "٫";
    file.check.Set(CheckInput::DesignMoment, "500٫5");
    file.check.Set(CheckInput::Environment, "二a");
    file.title.Set(TitleField::Project, "某办公楼 \"A\" 座");
    file.title.Set(TitleField::Date, "2026-12-16");
    const BeamFile back = ParseBeamFile(SerializeBeamFile(file), "beam.srcbeam");
    EXPECT_EQ(back.decimalSeparator, "٫");
    // Goes through the whole table, so a text read back into the wrong input is noticed as well.
    // Given is compared because Text falls back on a default and could hide a field that was lost.
    for (const InputInfo& info : InputTable) {
        EXPECT_EQ(back.inputs.Given(info.input), file.inputs.Given(info.input)) << info.key;
    }
    for (const CheckInputInfo& info : CheckInputTable) {
        EXPECT_EQ(back.check.Given(info.input), file.check.Given(info.input)) << info.key;
    }
    for (const TitleFieldInfo& info : TitleFieldTable) {
        EXPECT_EQ(back.title.Text(info.field), file.title.Text(info.field)) << info.key;
    }
}

TEST(BeamFile, TheFileNamesItsFormatAndKeepsTheTableOrder)
{
    const std::string text = SerializeBeamFile(WorkedExample());
    EXPECT_TRUE(
        text.starts_with("{\n  \"format\": \"srcbeam-beam\",\n  \"version\": 1,\n"
                         "  \"decimal-separator\": \".\",\n  \"inputs\": {\n    \"h\": \"600\",\n"
                         "    \"b\": \"300\",\n"))
        << text;
    // The start checked above pins only h and b; comparing positions checks the order further
    // down.
    EXPECT_LT(text.find("\"hs\""), text.find("\"span\""));
}

struct BrokenFile {
    // Also becomes the test's name below, so two cases must still differ once their blanks and
    // punctuation have turned into underscores.
    const char* what;
    std::string content;
    std::string message;  // the whole message, file name and line included
};

// GoogleTest finds this overload by argument-dependent lookup and prints the short label with a
// failing case; without it the raw bytes of the struct would be shown.
void PrintTo(const BrokenFile& file, std::ostream* out)
{
    *out << file.what;
}

class BrokenFileTest : public testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFileTest, IsRefusedWithTheLineAndWhatIsWrong)
{
    // Each case must throw BeamFileError. The text is compared whole, so a change of wording in
    // the reader has to be made in the table below too.
    try {
        (void)ParseBeamFile(GetParam().content, "beam.srcbeam");
        ADD_FAILURE() << "accepted";
    } catch (const BeamFileError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
        // The facts the windows word it from name the same file and line.
        EXPECT_EQ(error.problem().file, "beam.srcbeam");
        const std::string& message = GetParam().message;
        const auto at = message.find(", line ");
        const std::size_t line =
            at == std::string::npos ? 0 : std::stoul(message.substr(at + std::string_view(", line ").size()));
        EXPECT_EQ(error.problem().line, line);
    }
}

const std::string Head = "{\n  \"format\": \"srcbeam-beam\",\n  \"version\": 1,\n  \"decimal-separator\": \".\",\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFileTest,
    testing::Values(
        BrokenFile{"empty", "", "beam.srcbeam: the file is empty"},
        BrokenFile{"blank lines", "\n\n  \n", "beam.srcbeam: the file is empty"},
        BrokenFile{"not JSON", "h=600\n",
                   "beam.srcbeam, line 1: not valid JSON: syntax error while parsing value - invalid literal; "
                   "last read: 'h'"},
        BrokenFile{"cut short", Head + "  \"inputs\": {\n    \"h\": \"600\"\n",
                   "beam.srcbeam, line 7: not valid JSON: syntax error while parsing object - unexpected end of "
                   "input; expected '}'"},
        BrokenFile{"missing comma", Head + "  \"inputs\": {\n    \"h\": \"600\"\n    \"b\": \"300\"\n  }\n}\n",
                   "beam.srcbeam, line 7: not valid JSON: syntax error while parsing object - unexpected string "
                   "literal; expected '}'"},
        BrokenFile{"a line break inside a text", Head + "  \"inputs\": {\"h\": \"6\n00\"}\n}\n",
                   "beam.srcbeam, line 5: not valid JSON: syntax error while parsing value - invalid string: "
                   "control character U+000A (LF) must be escaped to \\u000A or \\n; last read: '\"6<U+000A>'"},
        BrokenFile{"invalid UTF-8", Head + "  \"inputs\": {\"steel\": \"Q\xff\"}\n}\n",
                   "beam.srcbeam, line 5: not valid JSON: syntax error while parsing value - invalid string: "
                   "ill-formed UTF-8 byte; last read: '\"Q\\xFF'"},
        BrokenFile{"a list", "[1, 2]\n", "beam.srcbeam, line 1: not a srcbeam beam file: it holds no JSON object"},
        BrokenFile{"a text", "\"srcbeam-beam\"\n",
                   "beam.srcbeam, line 1: not a srcbeam beam file: it holds no JSON object"},
        BrokenFile{"another format", "{\"format\": \"geojson\", \"type\": \"Point\"}",
                   "beam.srcbeam, line 1: not a srcbeam beam file: \"format\" is \"geojson\", not "
                   "\"srcbeam-beam\""},
        BrokenFile{"no format", "{\n  \"version\": 1,\n  \"decimal-separator\": \".\"\n}\n",
                   "beam.srcbeam, line 4: not a srcbeam beam file: \"format\" is missing"},
        BrokenFile{"format a number", "{\"format\": 1, \"version\": 1}",
                   "beam.srcbeam, line 1: not a srcbeam beam file: \"format\" must be a text in quotes, not the "
                   "number 1"},
        BrokenFile{"newer version", "{\n  \"format\": \"srcbeam-beam\",\n  \"version\": 2,\n  \"extra\": 1\n}\n",
                   "beam.srcbeam, line 3: the file is of version 2, written by a newer srcbeam; this one reads "
                   "version 1"},
        BrokenFile{"version zero", "{\"format\": \"srcbeam-beam\", \"version\": 0, \"decimal-separator\": \".\"}",
                   "beam.srcbeam, line 1: \"version\" must be a whole number from 1, not 0"},
        BrokenFile{"version a fraction",
                   "{\"format\": \"srcbeam-beam\", \"version\": 1.5, \"decimal-separator\": \".\"}",
                   "beam.srcbeam, line 1: \"version\" must be a whole number from 1, not 1.5"},
        BrokenFile{"version a text", "{\"format\": \"srcbeam-beam\", \"version\": \"1\", \"decimal-separator\": \".\"}",
                   "beam.srcbeam, line 1: \"version\" must be a whole number, not a text"},
        BrokenFile{"no version", "{\"format\": \"srcbeam-beam\", \"decimal-separator\": \".\"}",
                   "beam.srcbeam, line 1: \"version\" is missing"},
        BrokenFile{"no separator", "{\"format\": \"srcbeam-beam\", \"version\": 1}",
                   "beam.srcbeam, line 1: \"decimal-separator\" is missing"},
        BrokenFile{"two-character separator",
                   "{\"format\": \"srcbeam-beam\", \"version\": 1, \"decimal-separator\": \"..\"}",
                   "beam.srcbeam, line 1: \"decimal-separator\" must be one character, not \"..\""},
        BrokenFile{"separator a digit",
                   "{\"format\": \"srcbeam-beam\", \"version\": 1,\n \"decimal-separator\": \"8\"}",
                   "beam.srcbeam, line 2: \"decimal-separator\" cannot be \"8\": a digit, sign, exponent letter, "
                   "blank or control character would make numbers ambiguous"},
        BrokenFile{"separator a no-break space",
                   "{\"format\": \"srcbeam-beam\", \"version\": 1, \"decimal-separator\": \"\u00a0\"}",
                   "beam.srcbeam, line 1: \"decimal-separator\" cannot be \"\u00a0\": a digit, sign, exponent "
                   "letter, blank or control character would make numbers ambiguous"},
        BrokenFile{"a number too large", "{\"format\": \"srcbeam-beam\",\n\"version\": 1e999}",
                   "beam.srcbeam, line 2: not valid JSON: number overflow parsing '1e999'"},
        BrokenFile{"a syntax error after unknown keys",
                   Head + "  \"a\": \"1\",\n  \"b\": \"2\",\n  \"c\": \"3\",\n\n  \"d\" 4\n}\n",
                   "beam.srcbeam, line 9: not valid JSON: syntax error while parsing object separator - unexpected "
                   "number literal; expected ':'"},
        BrokenFile{"unknown top key", Head + "  \"comment\": \"x\"\n}\n",
                   "beam.srcbeam, line 5: unknown key \"comment\""},
        BrokenFile{"unknown input", Head + "  \"inputs\": {\n    \"h\": \"600\",\n    \"depth\": \"600\"\n  }\n}\n",
                   "beam.srcbeam, line 7: unknown key \"depth\" in \"inputs\""},
        BrokenFile{"a number for a text", Head + "  \"inputs\": {\n    \"h\": 600\n  }\n}\n",
                   "beam.srcbeam, line 6: the value of \"h\" in \"inputs\" must be a text in quotes, not the number "
                   "600"},
        BrokenFile{"null for a text", Head + "  \"inputs\": {\"b\": null}\n}\n",
                   "beam.srcbeam, line 5: the value of \"b\" in \"inputs\" must be a text in quotes, not null"},
        BrokenFile{"an object for a text", Head + "  \"inputs\": {\"b\": {\"value\": \"300\"}}\n}\n",
                   "beam.srcbeam, line 5: the value of \"b\" in \"inputs\" must be a text in quotes, not an object"},
        BrokenFile{"inputs a list", Head + "  \"inputs\": [\"600\"]\n}\n",
                   "beam.srcbeam, line 5: \"inputs\" must be an object of texts, not a list"},
        BrokenFile{"unknown check", Head + "  \"check\": {\"design-torque\": \"5\"}\n}\n",
                   "beam.srcbeam, line 5: unknown key \"design-torque\" in \"check\""},
        BrokenFile{"title a number", Head + "  \"title\": {\n    \"date\": 20261216\n  }\n}\n",
                   "beam.srcbeam, line 6: the value of \"date\" in \"title\" must be a text in quotes, not the "
                   "number 20261216"},
        BrokenFile{"a key twice", Head + "  \"inputs\": {\n    \"h\": \"600\",\n    \"h\": \"700\"\n  }\n}\n",
                   "beam.srcbeam, line 7: \"h\" is given twice in \"inputs\""},
        BrokenFile{"trailing text", Head + "  \"inputs\": {}\n}\n}\n",
                   "beam.srcbeam, line 7: not valid JSON: syntax error while parsing value - unexpected '}'; "
                   "expected end of input"}),
    [](const testing::TestParamInfo<BrokenFile>& param) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so
        // "two-character separator" becomes "two_character_separator".
        std::string name = param.param.what;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST(BeamFile, EachTextKnowsItsLine)
{
    const BeamFile file = ParseBeamFile(Head + "  \"inputs\": {\n    \"h\": \"600\",\n\n    \"b\": \"300\"\n  },\n" +
                                            "  \"check\": {\"design-moment\": \"x\"},\n  \"title\": {\n" +
                                            "    \"project\": \"\u5de5\u7a0b\"\n  }\n}\n",
                                        "beam.srcbeam");
    EXPECT_EQ(LineOf(file, "inputs", "h"), 6U);
    EXPECT_EQ(LineOf(file, "inputs", "b"), 8U);
    EXPECT_EQ(LineOf(file, "check", "design-moment"), 10U);
    EXPECT_EQ(LineOf(file, "title", "project"), 12U);
    EXPECT_EQ(LineOf(file, "inputs", "span"), 0U);
}

TEST(BeamFile, AnInputMissingFromTheFileIsNotGiven)
{
    // A byte-order mark, as some Windows editors write, is no obstacle.
    const BeamFile file = ParseBeamFile("\xef\xbb\xbf" + Head + "  \"inputs\": {\"h\": \"600\"}\n}\n", "beam.srcbeam");
    EXPECT_EQ(file.inputs.Given(Input::Depth), "600");
    EXPECT_FALSE(file.inputs.Has(Input::Width));
    // Text answers with the default for an input the file leaves out, so only Has or Given can
    // tell a typed text from a default one.
    EXPECT_EQ(file.inputs.Text(Input::BottomBarDiameter), "20");
}

// One text typed under the separator "from" and what it must read after the file is converted to
// "to".
struct Conversion {
    std::string from;
    std::string to;
    std::string typed;
    std::string converted;
};

TEST(BeamFile, SeparatorConversionChangesTheSeparatorOnly)
{
    // Digits, exponents, blanks and invalid texts keep every character but
    // the separators, so a text is a number of the same digits, or not a
    // number, under the new separator exactly as under the old.
    const Conversion cases[] = {
        {",", ".", "12,5", "12.5"},       {",", ".", " -1,25e+3 ", " -1.25e+3 "},
        {",", ".", "12.5", "12,5"},  // not a number where typed, and still not one
        {",", ".", "1.234,5", "1,234.5"}, {".", ",", "0.000100", "0,000100"},
        {".", ".", "12,5", "12,5"},       {".", "٫", "3.5", "3٫5"},
        {"٫", ".", "3٫5.", "3.5٫"},       {",", ".", "", ""},
    };
    // The two separators change places; replacing one alone would not do. With "," to ".", the
    // text "1.234,5" becomes "1,234.5". The text "12.5", no number under the comma, becomes
    // "12,5", which is no number under the point either; left as it was, it would have turned into
    // a valid one. The Arabic separator takes two bytes in UTF-8, so the exchange cannot work on
    // single bytes. Equal separators change nothing.
    for (const Conversion& c : cases) {
        BeamFile file;
        file.decimalSeparator = c.from;
        file.inputs.Set(Input::Depth, c.typed);
        // The same text goes into a second input to show that conversion does not stop at the
        // first one.
        file.inputs.Set(Input::Span, c.typed);
        ConvertToSeparator(file, c.to);
        EXPECT_EQ(file.inputs.Given(Input::Depth), c.converted) << c.typed << " " << c.from << "→" << c.to;
        EXPECT_EQ(file.inputs.Given(Input::Span), c.converted) << c.typed;
        EXPECT_EQ(file.decimalSeparator, c.to);
    }
}

TEST(BeamFile, SeparatorConversionLeavesGradesAndAbsentInputsAlone)
{
    BeamFile file;
    file.decimalSeparator = ",";
    // The crack limit is the one text set here that holds a number, so it alone is converted; the
    // environment class, the grades and the member name contain commas that belong to a name.
    file.check.Set(CheckInput::CrackLimit, "0,3");
    file.check.Set(CheckInput::Environment, "2,a");
    file.title.Set(TitleField::Member, "KL1,2");
    file.inputs.Set(Input::SteelGrade, "Q2,35");
    file.inputs.Set(Input::ConcreteGrade, "C2,5");
    ConvertToSeparator(file, ".");
    EXPECT_EQ(file.inputs.Given(Input::SteelGrade), "Q2,35");
    EXPECT_EQ(file.inputs.Given(Input::ConcreteGrade), "C2,5");
    // Conversion must not create inputs: a depth that was never given stays not given, and does
    // not turn into an empty text.
    EXPECT_FALSE(file.inputs.Has(Input::Depth));
    EXPECT_EQ(file.check.Given(CheckInput::CrackLimit), "0.3");
    EXPECT_EQ(file.check.Given(CheckInput::Environment), "2,a");
    EXPECT_EQ(file.title.Text(TitleField::Member), "KL1,2");
}

TEST(BeamFile, ReadingNamesTheFileThatCannotBeRead)
{
    TemporaryFolder folder;
    const std::string missing = (folder.Path() / "none.srcbeam").string();
    EXPECT_THROW(
        {
            try {
                (void)ReadBeamFile(missing);
            } catch (const BeamFileError& error) {
                EXPECT_EQ(std::string(error.what()), "cannot open " + missing + ": No such file or directory");
                // Passed on after the message has been checked, because EXPECT_THROW would
                // otherwise see no exception and report a failure.
                throw;
            }
        },
        BeamFileError);
    try {
        (void)ReadBeamFile(folder.Path().string());
        ADD_FAILURE();
    } catch (const BeamFileError& error) {
        // POSIX lets a folder be opened for reading, so this refusal cannot come from a plain
        // failed open, as the missing file's does.
        EXPECT_EQ(std::string(error.what()), "cannot open " + folder.Path().string() + ": it is a folder");
    }
    try {
        (void)ReadBeamFile("/dev/zero");
        ADD_FAILURE();
    } catch (const BeamFileError& error) {
        // The device never reaches an end, so a reader without a size limit would not return from
        // it.
        EXPECT_EQ(std::string(error.what()), "cannot open /dev/zero: too large for a beam file");
    }
}

// The windows read regular files only: a FIFO is refused at once rather
// than waited on, while the command still reads one (--input <(...)).
TEST(BeamFile, TheWindowsReaderRefusesAFifoAtOnce)
{
    TemporaryFolder folder;
    const fs::path fifo = folder.Path() / "pipe.srcbeam";
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. If the
    // refusal were lost, this test would hang instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    try {
        (void)ReadBeamFile(fifo.string(), Accept::RegularFileOnly);
        ADD_FAILURE();
    } catch (const BeamFileError& error) {
        // The kind is checked beside the text because the windows word their own message from the
        // problem's facts.
        EXPECT_EQ(error.problem().kind, FileProblemKind::NotRegularFile);
        EXPECT_EQ(std::string(error.what()), "cannot open " + fifo.string() + ": it is not a regular file");
    }
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNothingElse)
{
    TemporaryFolder folder;
    const fs::path path = folder.Path() / "beam.srcbeam";
    Spit(path, "old");
    // Mode 0640 is neither the 0600 of a file made by mkstemp nor the 0644 usual under a umask of
    // 022, so the check below passes only if the old file's mode was carried over.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteBeamFile(path.string(), WorkedExample());
    EXPECT_EQ(Slurp(path), SerializeBeamFile(WorkedExample()));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"beam.srcbeam"});
    // Whoever could read the old file can read the new one, and no one else.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(AtomicWrite, ALinkedFileIsReplacedBehindItsLink)
{
    TemporaryFolder folder;
    const fs::path target = folder.Path() / "beam.srcbeam";
    const fs::path link = folder.Path() / "link.srcbeam";
    Spit(target, "old");
    fs::create_symlink(target, link);
    WriteBeamFile(link.string(), WorkedExample());
    // Renaming a new file onto the link's path would replace the link and leave "old" in the
    // target. Both checks are needed: the link must still be a link, and the new contents must be
    // behind it.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Slurp(target), SerializeBeamFile(WorkedExample()));
}

// Runs a write in a child process, which may drop root's right to write
// anywhere and may limit the file size without touching this process.
int WriteInChild(const std::function<void()>& prepare, const std::string& path)
{
    // The result is 0 when the file was saved, 1 when the save threw BeamFileError, whatever other
    // code prepare exits with, and -1 when a signal ended the child.
    const pid_t child = ::fork();
    if (child == 0) {
        // Runs before the write and only in the child, so dropped rights, ignored signals and
        // limits end with it.
        prepare();
        try {
            WriteBeamFile(path, WorkedExample());
        } catch (const BeamFileError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            // Leaves at once, without destructors or exit handlers. Returning would let the child
            // carry on with the parent's tests and remove the TemporaryFolder that the parent
            // still has to inspect.
            std::_Exit(1);
        }
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AtomicWrite, AReadOnlyFolderFailsAndKeepsTheOldFile)
{
    TemporaryFolder folder;
    const fs::path path = folder.Path() / "beam.srcbeam";
    Spit(path, "old");
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                       fs::perms::others_exec | fs::perms::owner_write);
    // The file itself is open to everyone, so the folder's mode is what has to stop the save. A
    // writer that truncated the file in place would get through and lose "old".
    fs::permissions(path, fs::perms::all);
    // The group is given up before the user, because a process that is no longer root may not
    // change its group. A plain user skips both calls.
    const auto asAnotherUser = [&] {
        // Root may write into any folder; a plain user may not.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            // A code of its own keeps a failed change of user from passing for the refused save,
            // which gives 1.
            std::_Exit(2);
        }
    };
    EXPECT_EQ(WriteInChild(asAnotherUser, path.string()), 1);
    EXPECT_EQ(Slurp(path), "old");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"beam.srcbeam"});
}

TEST(AtomicWrite, AFullDiskMidWriteFailsAndKeepsTheOldFile)
{
    TemporaryFolder folder;
    const fs::path path = folder.Path() / "beam.srcbeam";
    Spit(path, "old");
    // By default SIGXFSZ kills the process, which would give -1. With the signal ignored, the
    // write past the limit returns an error instead, which the save can report as BeamFileError.
    const auto smallDisk = [] {
        // The file-size limit makes the write stop part-way, as a full disk does.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 10 bytes, less than the first lines of any beam file, so
        // the write is sure to run into it.
        const rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    EXPECT_EQ(WriteInChild(smallDisk, path.string()), 1);
    EXPECT_EQ(Slurp(path), "old");
    // The partly written file must be gone too, not only kept away from the old name.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"beam.srcbeam"});
}

TEST(AtomicWrite, ADeviceIsWrittenInPlaceAndAFullOneFails)
{
    try {
        // /dev/full can be opened, but writes to it fail with "No space left on device", so the
        // error arises while writing and not while opening.
        WriteBeamFile("/dev/full", WorkedExample());
        ADD_FAILURE() << "wrote onto /dev/full";
    } catch (const BeamFileError& error) {
        EXPECT_EQ(std::string(error.what()), "cannot save /dev/full: cannot write: No space left on device");
    }
    // Had the save renamed a file over the device, as it could when run by root, this would now be
    // a regular file.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace srcbeam::beamfile
