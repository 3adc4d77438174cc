// What a file name means and when the command may write it: descriptors
// written through, documents valid whatever their texts, the kernel's rules
// for shared sticky folders whoever runs the command, read-only files,
// interrupts, and inputs that are also outputs. Each finding of the third
// audit, run through the built command as a script or another user would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/calc_command.h"
#include "tests/finding_table.h"
#include "tests/process.h"
#include "tests/scratch_files.h"
#include "tests/worked_example_args.h"

namespace srcbeam {
namespace {

namespace fs = std::filesystem;
using test::Calc;
using test::IsRoot;
using test::ProcessOptions;
using test::ProcessResult;
using test::ReadText;
using test::With;
using test::WorkedExample;
using test::WriteText;

// The test's own folder under the temporary folder.
const test::ScratchFolders Folders("srcbeam-rules");

// These refer to the shared strings and do not copy them, so the rows here follow any change made
// to the shared example.
const std::string& Header = test::WorkedExampleHeader;
const std::string& GoodRow = test::WorkedExampleRow;
// The line end is part of the text, so a figure with further digits would not match.
const std::string Bending = "bending=578.234916206075\n";

// Two users besides root, by number: no account is needed to own a file or
// to run a command as them.
constexpr uid_t Planter = 4321;
// The probe in AsUserPrefix spells this number out in its command line, so the two have to be
// changed together.
constexpr uid_t Writer = 4322;

// A word for the shell, quoted.
std::string Quote(const std::string& word)
{
    std::string quoted = "'";
    for (const char c : word) {
        // Inside single quotes the shell takes every character literally except the single quote
        // itself, so that one closes the quotes, adds an escaped quote and opens them again: it's
        // becomes 'it'\''s'. Line breaks pass through unchanged, which the multi-line Python
        // checks need.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Quotes the program's path as well as each argument, so the result can be put in front of
// redirections or after a prefix such as AsUserPrefix's.
std::string CalcLine(const std::vector<std::string>& args)
{
    std::string line = Quote(SRCBEAM_CALC_EXE);
    for (const std::string& arg : args) {
        line += " " + Quote(arg);
    }
    return line;
}

// A shell script, for the redirections a user would type.
ProcessResult Shell(const std::string& script, const ProcessOptions& options = {})
{
    // The exit code is that of the script's last command; in a pipeline this is the last program,
    // not the one that feeds it.
    return test::RunProcess("/bin/sh", {"-c", script}, options);
}

// Looks at the folder itself and not at folders below it, and throws if the folder does not exist.
// The order of the names is whatever the directory gives.
std::vector<std::string> TemporaryFilesIn(const fs::path& dir)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().ends_with(".tmp")) {
            found.push_back(entry.path().filename().string());
        }
    }
    return found;
}

// Runs the command as another user: setpriv changes the ids without an
// account. Empty when this machine cannot (not root, no setpriv, or the
// build tree out of that user's reach), with the reason in why_not.
std::string AsUserPrefix(uid_t user, std::string* why_not)
{
    // A static local, so the probe runs once per process and every later call reuses its answer.
    // It tries the number 4322 whichever user is asked for.
    static const std::string reason = [] {
        if (!IsRoot()) {
            return std::string("needs root to act as two users");
        }
        // Checked before the trial run so that a missing program gets its own reason and is not
        // reported as a build tree out of reach.
        if (::access("/usr/bin/setpriv", X_OK) != 0) {
            return std::string("needs /usr/bin/setpriv to act as another user");
        }
        // Running --version as the other user shows that the program and the folders above it can
        // be reached with that user's rights. Clearing the groups matters, since root's
        // supplementary groups would otherwise still grant access.
        const ProcessResult r =
            Shell("/usr/bin/setpriv --reuid=4322 --regid=4322 --clear-groups " + CalcLine({"--version"}));
        if (r.exit_code != 0) {
            return std::string("the built command is out of another user's reach here");
        }
        return std::string();
    }();
    *why_not = reason;
    // The prefix is returned whatever the reason says, so a caller must hand why_not, or
    // AsUserReason(), to the case as its skip reason. The trailing blank lets a CalcLine follow
    // directly.
    return "/usr/bin/setpriv --reuid=" + std::to_string(user) + " --regid=" + std::to_string(user) + " --clear-groups ";
}

// For cases that need the skip reason while the table is built but make their prefix later, inside
// run.
std::string AsUserReason()
{
    std::string why_not;
    (void)AsUserPrefix(Writer, &why_not);
    return why_not;
}

// A sticky folder everyone may write to, as /tmp is, owned by root, holding
// what the planter left there.
fs::path SharedFolder(const std::string& name)
{
    const fs::path dir = Folders.Scratch(name) / "shared";
    // The mode is set by a separate chmod because the umask cuts the mode a new folder is created
    // with. In 01777 the leading 1 is the sticky bit and 777 lets everyone write.
    fs::create_directories(dir);
    ::chmod(dir.c_str(), 01777);
    return dir;
}

void GiveTo(const fs::path& path, uid_t user)
{
    // lchown changes a symbolic link itself and not what it points to, and the user's number
    // serves as the group too. Giving a file away needs root, so the cases that call this are
    // skipped for other users. A failure is recorded but does not stop the case.
    if (::lchown(path.c_str(), user, user) != 0) {
        ADD_FAILURE() << "cannot give " << path << " away";
    }
}

// Filled by position like a table row, so the order of the fields matters. In err_is, {} means no
// exact text is given and "" means an empty one.
struct Case {
    std::string name;  // the finding and what is tried
    std::function<ProcessResult()> run;
    int exit_code = 0;
    std::vector<std::string> out_has{};
    std::vector<std::string> err_has{};
    std::optional<std::string> err_is{};
    std::string skip_reason{};
    // Finds the files again under Folders.Root(), while run makes them under Folders.Scratch().
    // The folder name is spelled out in both places and has to agree.
    std::function<void(const ProcessResult&)> also = nullptr;
};

const std::string NeedsRoot = "needs root (chown)";

void DescriptorCases(std::vector<Case>& cases)
{
    // The name of an open descriptor is written through it, after what the
    // shell or the command already wrote there.
    for (const std::string name : {"/dev/stdout", "/proc/self/fd/1", "/dev/fd/1", "-"}) {
        // The four names must all lead to descriptor 1, so they share one script and one set of
        // checks.
        cases.push_back({"1 --save " + name + " into a redirected file keeps everything",
                         [name] {
                             // The braces give echo and the command one redirection, hence one
                             // open file with one write position. If the command opened the name
                             // afresh and emptied the file, or replaced it, the word "before"
                             // would be lost. The cd makes a file wrongly named "-" land where the
                             // check looks for it.
                             const fs::path dir = Folders.Scratch("stdout");
                             return Shell("cd " + Quote(dir) + " && { echo before; " +
                                          CalcLine(With(WorkedExample, {"--save", name})) + "; } > so.txt");
                         },
                         0,
                         {},
                         {},
                         "",
                         "",
                         [name](const ProcessResult&) {
                             const std::string text = ReadText(Folders.Root() / "stdout/so.txt");
                             // The opening brace directly after "before" shows that the saved
                             // document continues the file, with nothing lost or put in between.
                             EXPECT_TRUE(text.starts_with("before\n{")) << text;
                             EXPECT_NE(text.find("\"srcbeam-beam\""), std::string::npos) << text;
                             EXPECT_NE(text.find(Bending), std::string::npos) << text;
                             EXPECT_FALSE(fs::exists(Folders.Root() / "stdout/-")) << "no file named -";
                         }});
    }
    cases.push_back(
        {"1 --save /dev/stderr into a redirected standard error",
         [] {
             // The command's standard error goes to the file, so what the test sees as standard
             // error is the shell's own and must be empty. The results still go to standard
             // output.
             const fs::path dir = Folders.Scratch("stderr");
             return Shell(CalcLine(With(WorkedExample, {"--save", "/dev/stderr"})) + " 2> " + Quote(dir / "err.txt"));
         },
         0,
         {Bending},
         {},
         "",
         "",
         [](const ProcessResult&) {
             EXPECT_NE(ReadText(Folders.Root() / "stderr/err.txt").find("\"srcbeam-beam\""), std::string::npos);
         }});
    cases.push_back({"1 --save /dev/stdout into a pipe",
                     [] {
                         // A pipe cannot be emptied or replaced, only written through. The status
                         // seen here is that of cat, so the two expected texts are what shows that
                         // the command did its work.
                         return Shell(CalcLine(With(WorkedExample, {"--save", "/dev/stdout"})) + " | cat");
                     },
                     0,
                     {"\"srcbeam-beam\"", Bending}});
}

// Texts no XML may hold, each where a user could bring it in.
struct HostileText {
    std::string name;
    // Passed on as a command-line argument, so it cannot hold a NUL byte.
    std::string text;
};

// A hex escape in C++ takes in every hex digit that follows it, so the letter after one must not
// be a digit or a to f; that is why y follows here. The first entry's text is also compared by
// value in DocumentCases to choose the stricter check.
const std::vector<HostileText> HostileTexts = {
    {"manual line break", "A\vB"},
    {"C0 control", "KL\x01"},
    {"escape", "\x1b[2J"},
    {"U+FFFE", "x\xEF\xBF\xBEy"},
    {"U+FFFF", "x\xEF\xBF\xBFy"},
    {"invalid UTF-8", "x\xFF\xFEy"},
    {"encoded surrogate", "x\xED\xA0\x80y"},
    {"overlong slash", "x\xC0\xAFy"},
    {"cut short", "x\xE4\xB8"},
};

// Opens a Word document the way a program reading it would: python-docx
// parses every part; the manual line break must be Word's own.
const std::string CheckDocx = R"(
import sys, zipfile, docx
document = docx.Document(sys.argv[1])
for section in document.sections:
    section.header.paragraphs, section.footer.paragraphs
body = zipfile.ZipFile(sys.argv[1]).read('word/document.xml').decode('utf-8')
if sys.argv[2] == 'break' and '<w:t xml:space="preserve">A</w:t><w:br/><w:t xml:space="preserve">B' not in body:
    sys.exit('no line break')
)";

// An HTML page a browser or XML tool reads without a parse error: UTF-8
// throughout and no character XML forbids.
const std::string CheckHtml = R"(
import sys
text = open(sys.argv[1], 'rb').read().decode('utf-8')
bad = [hex(ord(c)) for c in text if (ord(c) < 32 and c not in '\t\n\r') or ord(c) in (0xfffe, 0xffff)]
if bad:
    sys.exit('forbidden characters ' + ' '.join(bad))
)";

std::string PythonReason()
{
    // Asks the same interpreter that runs the checks, and only once per process, since starting
    // Python for each case would be slow.
    static const std::string reason = Shell("/usr/bin/python3 -c 'import docx'").exit_code == 0
                                          ? ""
                                          : "needs python3-docx (scripts/install-deps installs it)";
    return reason;
}

void DocumentCases(std::vector<Case>& cases)
{
    // Nine texts in three formats make 27 cases. The loop variables are captured by value because
    // the cases run after the loops are over.
    for (const HostileText& hostile : HostileTexts) {
        for (const std::string format : {"docx", "html", "pdf"}) {
            // On the command line, in the title block.
            cases.push_back({"2 " + hostile.name + " in the project, " + format,
                             [hostile, format] {
                                 // Cases of one format write the same file name, so each check has
                                 // to follow its own run before the next case starts.
                                 const fs::path file = Folders.Scratch("hostile") / ("s." + format);
                                 return Calc(With(WorkedExample, {"project=" + hostile.text, "--sheet", file}));
                             },
                             0,
                             {},
                             {},
                             "",
                             format == "pdf" ? "" : PythonReason(),
                             [hostile, format](const ProcessResult&) {
                                 const fs::path file = Folders.Root() / "hostile" / ("s." + format);
                                 if (format == "pdf") {
                                     // For a PDF only the file signature is looked at, so this
                                     // branch needs no Python and the case is not skipped without
                                     // it.
                                     EXPECT_TRUE(ReadText(file).starts_with("%PDF-"));
                                     return;
                                 }
                                 const std::string check = format == "docx" ? CheckDocx : CheckHtml;
                                 // After -c and the script, the file becomes sys.argv[1] and the
                                 // last word sys.argv[2]. The word "break" makes the Word check
                                 // look for a real line break between A and B; the HTML check does
                                 // not read it.
                                 const ProcessResult r =
                                     Shell("/usr/bin/python3 -c " + Quote(check) + " " + Quote(file) + " " +
                                           (hostile.text == "A\vB" ? "break" : "plain"));
                                 // sys.exit with a text prints it to standard error and ends with
                                 // status 1, so r.err tells which rule the document broke.
                                 EXPECT_EQ(r.exit_code, 0) << r.err;
                             }});
        }
    }
    // From a beam file, where JSON escapes bring in any control character,
    // and in an input text, whose error the sheet shows.
    cases.push_back({"2 a control character in a beam file's member and in the steel grade, docx",
                     [] {
                         const fs::path dir = Folders.Scratch("hostile-file");
                         // The doubled backslashes put JSON escapes into the file, not raw control
                         // bytes. A JSON escape takes exactly four hex digits, so the member is
                         // KL, the character U+0001 and then the digit 1.
                         WriteText(dir / "b.srcbeam",
                                   "{\"format\": \"srcbeam-beam\", \"version\": 1, \"decimal-separator\": \".\", "
                                   "\"inputs\": {\"steel\": \"Q235\\u0002\"}, \"title\": {\"member\": "
                                   "\"KL\\u00011\"}}");
                         // The steel grade is refused, hence status 1, but the sheet is still
                         // expected: the check opens it, with the faulty text in its error.
                         return Calc(With(WorkedExample, {"--input", dir / "b.srcbeam", "--sheet", dir / "s.docx"}));
                     },
                     1,
                     {},
                     {"is not a valid steel grade"},
                     {},
                     PythonReason(),
                     [](const ProcessResult&) {
                         const ProcessResult r = Shell("/usr/bin/python3 -c " + Quote(CheckDocx) + " " +
                                                       Quote(Folders.Root() / "hostile-file/s.docx") + " plain");
                         EXPECT_EQ(r.exit_code, 0) << r.err;
                     }});
    // LibreOffice's converter opens it too, where its Word part is installed
    // (a machine may have only the spreadsheet).
    const bool office = Shell("command -v soffice && command -v lowriter").exit_code == 0;
    // Whether the converter is installed was found out while the table was built, so on a machine
    // without it the case has its skip reason ready.
    cases.push_back(
        {"2 LibreOffice converts the hostile Word sheet",
         [] {
             const fs::path dir = Folders.Scratch("office");
             // One text brings together a line break, a control character and a byte that is not
             // valid UTF-8.
             const ProcessResult r = Calc(With(WorkedExample, {"project=A\vB\x01\xFF", "--sheet", dir / "s.docx"}));
             // The result returned below is the converter's, so the command's own status has to be
             // checked here.
             EXPECT_EQ(r.exit_code, 0) << r.err;
             // HOME points into the scratch folder so that LibreOffice keeps its profile there and
             // not in the user's home. The converted file goes to the current folder, hence the
             // cd.
             return Shell("cd " + Quote(dir) + " && HOME=" + Quote(dir) +
                          " soffice --headless --convert-to pdf s.docx");
         },
         0,
         {},
         {},
         {},
         office ? "" : "LibreOffice Writer is not installed",
         [](const ProcessResult&) { EXPECT_TRUE(fs::exists(Folders.Root() / "office/s.pdf")); }});
}

void SharedFolderCases(std::vector<Case>& cases)
{
    // Starts with a blank because the cases put " is a file" or " is a FIFO" in front of it.
    const std::string not_written = " of another user in a folder that everyone may write to; it is not written";
    // Root writes where another user planted a file or a FIFO: the kernel's
    // open would refuse it, and so does the command.
    cases.push_back({"3 another user's file in a shared folder, root's sheet",
                     [] {
                         const fs::path dir = SharedFolder("planted-file");
                         // The mode 0666 set next would let anyone write the file, so the refusal
                         // can come only from who owns it and where it lies.
                         WriteText(dir / "s.html", "planted");
                         ::chmod((dir / "s.html").c_str(), 0666);
                         GiveTo(dir / "s.html", Planter);
                         return Calc(With(WorkedExample, {"--sheet", dir / "s.html"}));
                     },
                     3,
                     {},
                     {" is a file" + not_written},
                     {},
                     IsRoot() ? "" : NeedsRoot,
                     [](const ProcessResult&) {
                         const fs::path file = Folders.Root() / "planted-file/shared/s.html";
                         // Text and owner are both checked: writing in place would change the
                         // text, while replacing the file by a new one would make root its owner.
                         EXPECT_EQ(ReadText(file), "planted");
                         struct stat info {};
                         ASSERT_EQ(::stat(file.c_str(), &info), 0);
                         EXPECT_EQ(info.st_uid, Planter);
                     }});
    cases.push_back({"3 another user's FIFO in a shared folder, root's sheet",
                     [] {
                         const fs::path dir = SharedFolder("planted-fifo");
                         // EXPECT and not ASSERT, because ASSERT returns without a value and this
                         // lambda has to return a result. Nothing reads from the FIFO, so a
                         // command that simply opened it for writing would wait for ever.
                         EXPECT_EQ(::mkfifo((dir / "s.pdf").c_str(), 0666), 0);
                         GiveTo(dir / "s.pdf", Planter);
                         return Calc(With(WorkedExample, {"--sheet", dir / "s.pdf"}));
                     },
                     3,
                     {},
                     {" is a FIFO" + not_written},
                     {},
                     IsRoot() ? "" : NeedsRoot});
    // A second user, not root, against the first one's FIFO.
    cases.push_back({"3 one user's FIFO, another user's beam file",
                     [] {
                         const fs::path dir = SharedFolder("two-users");
                         EXPECT_EQ(::mkfifo((dir / "b.srcbeam").c_str(), 0666), 0);
                         GiveTo(dir / "b.srcbeam", Planter);
                         // Only takes the reason that AsUserPrefix hands back; the case gets its
                         // skip reason from AsUserReason() below.
                         std::string why_not;
                         return Shell(AsUserPrefix(Writer, &why_not) +
                                      CalcLine(With(WorkedExample, {"--save", dir / "b.srcbeam"})));
                     },
                     3,
                     {},
                     {" is a FIFO" + not_written},
                     {},
                     AsUserReason()});
    // The folder owner's file, and the caller's own, are written.
    cases.push_back({"3 the shared folder owner's file is replaced",
                     [] {
                         const fs::path dir = SharedFolder("owners-file");
                         WriteText(dir / "b.srcbeam", "old");
                         // The folder and the file get the same owner, which is the exception in
                         // the kernel's rule: a file that belongs to the folder's owner may be
                         // written by others.
                         GiveTo(dir, Planter);
                         GiveTo(dir / "b.srcbeam", Planter);
                         return Calc(With(WorkedExample, {"--save", dir / "b.srcbeam"}));
                     },
                     0,
                     {},
                     {},
                     "",
                     IsRoot() ? "" : NeedsRoot,
                     [](const ProcessResult&) {
                         // Looks for the format's name because the old text was just "old", so
                         // finding it proves that the new document is in place.
                         EXPECT_NE(ReadText(Folders.Root() / "owners-file/shared/b.srcbeam").find("srcbeam-beam"),
                                   std::string::npos);
                     }});
    cases.push_back(
        {"3 the caller's own file in a shared folder is replaced",
         [] {
             // Nothing is given away here, so the folder and the file belong to whoever runs the
             // tests and the case needs no root.
             const fs::path dir = SharedFolder("own-file");
             WriteText(dir / "s.html", "old");
             return Calc(With(WorkedExample, {"--sheet", dir / "s.html"}));
         },
         0,
         {},
         {},
         "",
         "",
         [](const ProcessResult&) { EXPECT_NE(ReadText(Folders.Root() / "own-file/shared/s.html"), "old"); }});
}

// The command under the shim that watches its temporary files.
ProcessResult CalcWatched(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                          std::optional<std::string> stdin_text = std::nullopt)
{
    ProcessOptions options;
    options.stdin_text = std::move(stdin_text);
    // The shim is loaded into the command ahead of other libraries. The ASAN option keeps a
    // sanitized build from refusing to start because its runtime is not the first library.
    options.extra_environment = {"LD_PRELOAD=" SRCBEAM_TEMPORARY_FILE_SHIM, "ASAN_OPTIONS=verify_asan_link_order=0"};
    // Each case adds its own variable, which tells the shim either where to log the mode or which
    // signal to use.
    options.extra_environment.insert(options.extra_environment.end(), environment.begin(), environment.end());
    return Calc(args, options);
}

void TemporaryFileCases(std::vector<Case>& cases)
{
    cases.push_back({"4 the temporary file has the old file's mode before the first byte",
                     [] {
                         // The old file is readable by its owner alone. A temporary file with a
                         // wider mode would show the new text to other users until it was renamed,
                         // so setting the mode after writing would be too late.
                         const fs::path dir = Folders.Scratch("mode");
                         WriteText(dir / "b.srcbeam", "old");
                         ::chmod((dir / "b.srcbeam").c_str(), 0600);
                         return CalcWatched(With(WorkedExample, {"--save", dir / "b.srcbeam"}),
                                            {"SRCBEAM_TEMPORARY_MODE_LOG=" + (dir / "modes").string()});
                     },
                     0,
                     {},
                     {},
                     "",
                     "",
                     [](const ProcessResult&) {
                         // Exactly one line, so one temporary file was logged and its mode was
                         // already 600.
                         EXPECT_EQ(ReadText(Folders.Root() / "mode/modes"), "600\n");
                         // The mask leaves out any bits beyond the permission bits, so the
                         // comparison is with 0600 alone.
                         EXPECT_EQ(fs::status(Folders.Root() / "mode/b.srcbeam").permissions() & fs::perms::all,
                                   fs::perms::owner_read | fs::perms::owner_write);
                     }});
    struct Interrupted {
        std::string what;
        int signal;
        std::vector<std::string> args;
        // Without a value for the two runs that read no standard input; the batch passes its CSV
        // text here.
        std::optional<std::string> stdin_text;
    };
    // The arguments below need the path while the table is built, so it is taken from Root() here,
    // and each run makes the folder itself.
    const fs::path dir = Folders.Root() / "interrupt";
    // The batch names a folder, with a trailing slash, and has three rows for two threads, so the
    // signal can arrive while more than one sheet is in progress.
    const std::vector<Interrupted> interrupted = {
        {"SIGINT, beam file", SIGINT, With(WorkedExample, {"--save", dir / "b.srcbeam"}), {}},
        {"SIGTERM, PDF sheet", SIGTERM, With(WorkedExample, {"--sheet", dir / "b.pdf"}), {}},
        {"SIGINT, batch of sheets on two threads",
         SIGINT,
         {"--csv", "-", "--jobs", "2", "--sheet", dir.string() + "/"},
         Header + "\n" + GoodRow + "\n" + GoodRow + "\n" + GoodRow + "\n"},
    };
    // Copies are captured, since the list is gone when the case runs. The expected -1 cannot be a
    // normal exit status, which lies between 0 and 255: the process has to die of the signal, not
    // tidy up and return.
    for (const Interrupted& i : interrupted) {
        cases.push_back({"5 interrupted while writing, " + i.what + ": no temporary file left",
                         [i, dir] {
                             // Starts from an empty folder so that a leftover from the case before
                             // cannot be taken for one of this run. The old beam file is laid down
                             // for all three runs, even those that write something else.
                             fs::remove_all(dir);
                             fs::create_directories(dir);
                             WriteText(dir / "b.srcbeam", "old");
                             return CalcWatched(i.args, {"SRCBEAM_TEMPORARY_SIGNAL=" + std::to_string(i.signal)},
                                                i.stdin_text);
                         },
                         -1,
                         {},
                         {},
                         {},
                         "",
                         [dir](const ProcessResult&) {
                             // Comparing with an empty list instead of testing a count makes a
                             // failure print the names of the files left behind.
                             EXPECT_EQ(TemporaryFilesIn(dir), std::vector<std::string>{});
                             EXPECT_EQ(ReadText(dir / "b.srcbeam"), "old");
                         }});
    }
}

// If a batch appended its results to the file it is reading, each result would become another row
// to read and the run might not end. These cases expect a refusal before the first write, and one
// use of the same file that stays allowed.
void InputAsOutputCases(std::vector<Case>& cases)
{
    const std::string csv = Header + "\n" + GoodRow + "\n";
    for (const std::string redirect : {">>", "2>>"}) {
        cases.push_back(
            {"6 --csv f " + redirect + " f is refused",
             [csv, redirect] {
                 const fs::path dir = Folders.Scratch("same-file");
                 WriteText(dir / "f.csv", csv);
                 // The redirection appends because a plain > would have the shell empty the file
                 // before the command starts, leaving nothing to protect.
                 return Shell("cd " + Quote(dir) + " && " + CalcLine({"--csv", "f.csv"}) + " " + redirect + " f.csv");
             },
             3,
             {},
             {},
             {},
             "",
             [csv, redirect](const ProcessResult&) {
                 // Standard error takes the message, and nothing else.
                 const std::string message = redirect == ">>"
                                                 ? ""
                                                 : "srcbeam-calc: 'f.csv' is also the standard error; the command "
                                                   "would read what it writes\n";
                 // With >> the file must be untouched. With 2>> the refusal itself is appended to
                 // it, so the expected text is the CSV followed by that one message. For the same
                 // reason the case gives no exact text for standard error.
                 EXPECT_EQ(ReadText(Folders.Root() / "same-file/f.csv"), csv + message);
             }});
    }
    cases.push_back({"6 --csv - < f >> f is refused",
                     [csv] {
                         const fs::path dir = Folders.Scratch("same-stdin");
                         WriteText(dir / "f.csv", csv);
                         // The command gets two open descriptors and no file name, so it can find
                         // out that they are the same file only from the descriptors themselves.
                         return Shell("cd " + Quote(dir) + " && " + CalcLine({"--csv", "-"}) + " < f.csv >> f.csv");
                     },
                     3,
                     {},
                     {},
                     "srcbeam-calc: standard input is also the standard output; the command would read what it "
                     "writes\n",
                     "",
                     [csv](const ProcessResult&) { EXPECT_EQ(ReadText(Folders.Root() / "same-stdin/f.csv"), csv); }});
    cases.push_back({"6 --input f --save f stays allowed",
                     [] {
                         const fs::path file = Folders.Scratch("input-save") / "b.srcbeam";
                         // A first run makes the beam file with bottom-count=4 from the worked
                         // example, and must succeed for the second run to mean anything.
                         EXPECT_EQ(Calc(With(WorkedExample, {"--save", file})).exit_code, 0);
                         return Calc({"--input", file, "bottom-count=6", "--save", file});
                     },
                     0,
                     {"bending="},
                     {},
                     "",
                     "",
                     [](const ProcessResult&) {
                         // The argument after --input replaces the stored 4 with 6. The beam file
                         // keeps inputs as text, hence the quotes around the 6.
                         EXPECT_NE(ReadText(Folders.Root() / "input-save/b.srcbeam").find("\"bottom-count\": \"6\""),
                                   std::string::npos);
                     }});
}

// Replacing a file by renaming another over it needs rights on the folder, not on the file, and
// root may write to a read-only file in any case. The kernel would therefore not stop the command;
// it has to look at the mode itself.
void ReadOnlyCases(std::vector<Case>& cases)
{
    for (const std::string name : {"b.srcbeam", "s.html"}) {
        cases.push_back(
            {"10 a read-only file is not replaced, " + name,
             [name] {
                 const fs::path file = Folders.Scratch("read-only") / name;
                 WriteText(file, "kept");
                 ::chmod(file.c_str(), 0444);
                 // The file's ending selects the option, and the expected message changes with it:
                 // the sheet's message puts the path in quotes, the one for saving does not.
                 return Calc(With(WorkedExample, {name.ends_with(".html") ? "--sheet" : "--save", file}));
             },
             3,
             {},
             {},
             name.ends_with(".html") ? "srcbeam-calc: cannot write the sheet '" +
                                           (Folders.Root() / "read-only" / name).string() + "': the file is read-only\n"
                                     : "srcbeam-calc: cannot save " + (Folders.Root() / "read-only" / name).string() +
                                           ": the file is read-only\n",
             "",
             [name](const ProcessResult&) { EXPECT_EQ(ReadText(Folders.Root() / "read-only" / name), "kept"); }});
    }
}

void MessageCases(std::vector<Case>& cases)
{
    cases.push_back({"8 an unusable concrete text in a beam file names its line",
                     [] {
                         const fs::path file = Folders.Scratch("concrete") / "b.srcbeam";
                         WriteText(file,
                                   "{\n  \"format\": \"srcbeam-beam\",\n  \"version\": 1,\n"
                                   "  \"decimal-separator\": \".\",\n  \"inputs\": {\n"
                                   "    \"concrete\": \"C99\"\n  }\n}\n");
                         return Calc({"--input", file});
                     },
                     3,
                     {},
                     {", line 6: "}});
    std::string why_not;
    // This call also fills why_not, so it has to come before the two cases that pass why_not as
    // their skip reason.
    const std::string as_user = AsUserPrefix(Planter, &why_not);
    cases.push_back({"12 a sheet in a folder the user may not write names the folder",
                     [as_user] {
                         // The folder belongs to whoever runs the tests, here root, and the
                         // command runs as Planter, who may not create a file in it.
                         const fs::path dir = Folders.Scratch("closed-folder");
                         return Shell(as_user + CalcLine(With(WorkedExample, {"--sheet", dir / "s.pdf"})));
                     },
                     3,
                     {},
                     {},
                     "srcbeam-calc: cannot write the sheet '" + (Folders.Root() / "closed-folder/s.pdf").string() +
                         "': Permission denied: the folder " + (Folders.Root() / "closed-folder").string() +
                         " cannot be written to\n",
                     why_not});
    cases.push_back({"12 a chart in a folder the user may not write names the folder",
                     [as_user] {
                         const fs::path dir = Folders.Scratch("closed-charts");
                         return Shell(
                             as_user +
                             CalcLine(With(std::vector<std::string>(WorkedExample.begin() + 1, WorkedExample.end()),
                                           {"--sweep", "h=500:700:100", "--plot", dir / "p.svg"})) +
                             " > /dev/null");
                     },
                     3,
                     {},
                     {"cannot write '" + (Folders.Root() / "closed-charts/p-bending.svg").string() +
                      "': Permission denied: the folder " + (Folders.Root() / "closed-charts").string() +
                      " cannot be written to; not written: '"},
                     {},
                     why_not});
    cases.push_back({"12 --plot says which charts it wrote and which it left",
                     [] {
                         const fs::path dir = Folders.Scratch("plot-left");
                         // A folder already stands where the shear chart should go. That stops
                         // even root, whom file modes would not, while the bending chart beside it
                         // can still be written, so the message must list one of each.
                         fs::create_directory(dir / "p-shear.svg");
                         return Calc(With(std::vector<std::string>(WorkedExample.begin() + 1, WorkedExample.end()),
                                          {"--sweep", "h=500:700:100", "--plot", dir / "p.svg"}));
                     },
                     3,
                     {},
                     {"cannot write '" + (Folders.Root() / "plot-left/p-shear.svg").string() + "': ",
                      "; not written: '" + (Folders.Root() / "plot-left/p-shear.svg").string() + "'; written: '" +
                          (Folders.Root() / "plot-left/p-bending.svg").string() + "'\n"}});
    cases.push_back(
        {"12 a batch with sheets and a closed standard output",
         [] {
             const fs::path dir = Folders.Scratch("closed-stdout");
             WriteText(dir / "in.csv", Header + "\n" + GoodRow + "\n" + GoodRow + "\n");
             // With descriptor 1 closed, the next file the command opens could receive that
             // number, and results meant for standard output would then land in a sheet.
             return Shell(CalcLine({"--csv", "-", "--sheet", dir.string() + "/"}) + " >&- < " + Quote(dir / "in.csv"));
         },
         3,
         {},
         {},
         "srcbeam-calc: cannot write results: Bad file descriptor\n",
         "",
         [](const ProcessResult&) {
             // Any sheet that exists must still begin as a PDF, which it would not if result rows
             // had been written to its start. No sheet at all is accepted too.
             for (const auto& entry : fs::directory_iterator(Folders.Root() / "closed-stdout")) {
                 if (entry.path().extension() == ".pdf") {
                     EXPECT_TRUE(ReadText(entry.path()).starts_with("%PDF-")) << entry.path();
                 }
             }
         }});
    const std::string field(20 * 1000 * 1000, '7');
    cases.push_back({"7 a long quoted field is read",
                     [field] {
                         // The field is in quotes here, unlike the long field in the other test
                         // file, and the count in the message is the 20,000,000 characters between
                         // the quotes.
                         return test::RunProcess(SRCBEAM_CALC_EXE, {"--csv", "-"},
                                                 Header + ",steel\n" + GoodRow + ",\"" + field + "\"\n");
                     },
                     1,
                     {"line 2: '" + field.substr(0, 64) + "\u2026 (20000000 characters)' is not a valid steel grade"}});
}

// Building the table already probes the machine for Python, LibreOffice and setpriv, since the
// skip reasons are needed up front. The command's own runs wait until the cases are checked.
std::vector<Case> Cases()
{
    std::vector<Case> cases;
    DescriptorCases(cases);
    DocumentCases(cases);
    SharedFolderCases(cases);
    TemporaryFileCases(cases);
    InputAsOutputCases(cases);
    ReadOnlyCases(cases);
    MessageCases(cases);
    return cases;
}

TEST(NothingLostRoundThree, EveryFinding)
{
    test::CheckFindings(Cases());
    // Comes last because the checks read files that the runs left under this folder.
    fs::remove_all(Folders.Root());
}

// The manual states the rules the command writes files by.
TEST(ManPage, FilesSectionStatesTheRules)
{
    const std::string page = ReadText(fs::path(SRCBEAM_SOURCE_DIR) / "cli/srcbeam-calc.1");
    const auto start = page.find(".SH FILES\n");
    // Stops here if the section is missing, since substr would throw on a start of npos.
    ASSERT_NE(start, std::string::npos);
    // The search for the next heading begins one character later so that it does not find this one
    // again. If FILES is the last section, find gives npos and the length becomes so large that
    // substr simply runs to the end of the page.
    const std::string files = page.substr(start, page.find(".SH ", start + 1) - start);
    // The texts are matched literally in the page's source, so a phrase such as "symbolic link"
    // must not be broken over two lines there.
    for (const std::string rule : {"/dev/stdout", "/proc/self/fd/", "symbolic link", "sticky", "FIFO", "read-only",
                                   "SIGINT", "SIGTERM", "temporary"}) {
        // EXPECT lets the loop go on, so one run names every rule that the page leaves out.
        EXPECT_NE(files.find(rule), std::string::npos) << rule;
    }
}

}  // namespace
}  // namespace srcbeam
