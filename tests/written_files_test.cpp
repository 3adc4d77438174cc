// Every file the command writes goes one checked, atomic way, every input is
// bounded and no link is followed into another user's file: each finding of
// the second audit, run through the built command as a script would run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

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
using test::Stdout;
using test::With;
using test::WorkedExample;
using test::WriteText;

// The test's own folder under the temporary folder.
const test::ScratchFolders Folders("srcbeam-written");

const std::string& Header = test::WorkedExampleHeader;
const std::string& GoodRow = test::WorkedExampleRow;
// The row's cells from bending to deflection: two values, then crack, stiffness and deflection
// left empty. It ends without a comma, so a case adds ",,," and a path to reach the sheet column
// past empty error and error-input cells.
const std::string Results = "578.234916206075,613.884,,,";
// The system's own text for ENOSPC, looked for inside the command's messages.
const std::string NoSpace = "No space left on device";

// Feeds the text to "--csv -", so the table comes from standard input and no file is needed. The
// options are taken by value because stdin_text is overwritten here; whatever the caller put there
// is lost.
ProcessResult Batch(const std::string& csv, const std::vector<std::string>& args = {}, ProcessOptions options = {})
{
    options.stdin_text = csv;
    std::vector<std::string> all = {"--csv", "-"};
    all.insert(all.end(), args.begin(), args.end());
    return Calc(all, options);
}

// The worked example without its depth, for a sweep over it.
std::vector<std::string> SweepOfDepth(const std::string& plot)
{
    // Skips the first argument, which must stay "h=600" in WorkedExample: the sweep supplies h
    // itself. Reordering that list would drop another input and leave the depth given twice.
    std::vector<std::string> args(WorkedExample.begin() + 1, WorkedExample.end());
    return With(args, {"--sweep", "h=500:700:100", "--plot", plot});
}

// A 64 KiB file system holding one small old file and filled to the last
// block, so that no new file fits.
class FullFileSystem {
public:
    // Mounts a tmpfs over the scratch folder. A refused mount is not a test failure here: it
    // leaves mounted_ false, and the cases turn that into their skip reason.
    explicit FullFileSystem(const std::string& name) : dir_(Folders.Scratch(name))
    {
        mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullFileSystem()
    {
        // Unmounts only what this object mounted. The mount has to be gone before the folders
        // under Folders.Root() are removed, since a mount point in use cannot be deleted.
        if (mounted_) {
            ::umount(dir_.c_str());
        }
    }
    // A copy would unmount the same folder a second time, so the cases share one object through a
    // shared_ptr instead.
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    [[nodiscard]] bool Mounted() const { return mounted_; }
    [[nodiscard]] fs::path Dir() const { return dir_; }

    // The old file, then the rest of the space taken.
    void Fill(const std::string& old_file)
    {
        // Call this only when Mounted() is true: the loop below ends only when a write fails, so
        // in an ordinary folder it would go on until the real disk is full. The old file goes
        // first, while there is still room for it.
        WriteText(dir_ / old_file, "old");
        const int fd = ::open((dir_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Small blocks leave no usable remainder: 64 KiB is a whole number of 512-byte blocks. A
        // failed open gives -1, on which the first write fails and the loop ends at once.
        const std::string block(512, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }

private:
    fs::path dir_;
    bool mounted_ = false;
};

// A sticky folder everyone may write to, as /tmp is, holding a link to a file
// outside it. The link belongs to another user unless told otherwise.
struct SharedFolderLink {
    // Must be declared before victim and link, because members are initialised in this order and
    // both paths are built from dir. The victim lies beside the shared folder, not in it.
    fs::path dir;
    fs::path victim;
    fs::path link;

    // There is no destructor that cleans up: a case makes this object inside its run function, and
    // the files must outlive it for the later look at victim and link.
    SharedFolderLink(const std::string& name, const std::string& link_name, uid_t owner)
        : dir(Folders.Scratch(name) / "shared"), victim(dir.parent_path() / "victim"), link(dir / link_name)
    {
        // The mode is set by a separate chmod because the one given at creation is cut down by the
        // umask, which would usually take away the write permission for others.
        fs::create_directories(dir);
        ::chmod(dir.c_str(), 01777);
        WriteText(victim, "victim");
        fs::create_symlink(victim, link);
        // lchown changes the link itself; chown would follow it and give the victim away instead.
        // Giving a file to another user needs root, while the runner's own id works without it.
        if (::lchown(link.c_str(), owner, owner) != 0) {
            ADD_FAILURE() << "cannot give the link away";
        }
    }
};

// A beam file as written by hand: the separator on line 4, a check section
// on lines 6 to 8.
std::string BeamFileText(const std::string& separator, const std::string& span, const std::string& design_moment)
{
    // The expected messages count these lines: brace 1, format 2, version 3, separator 4, inputs
    // 5, check 6, design-moment 7. Adding or joining a line shifts them. The three texts go in
    // unescaped, so a quote or backslash in one would break the JSON.
    return "{\n"
           "  \"format\": \"srcbeam-beam\",\n"
           "  \"version\": 1,\n"
           "  \"decimal-separator\": \"" +
           separator +
           "\",\n"
           "  \"inputs\": {\"h\": \"600\", \"b\": \"300\", \"hs\": \"400\", \"bs\": \"200\", \"tf\": \"14\", "
           "\"tw\": \"10\", \"as\": \"100\", \"as-prime\": \"100\", \"bottom-count\": \"4\", \"ms\": \"200\", "
           "\"ml\": \"150\", \"span\": \"" +
           span +
           "\"},\n"
           "  \"check\": {\n"
           "    \"design-moment\": \"" +
           design_moment +
           "\"\n"
           "  }\n"
           "}\n";
}

// One run of the command and what it must give. The cases fill the fields by position, so a field
// added anywhere but at the end shifts the values of every case that reaches past it.
struct Case {
    std::string name;  // the finding and what is tried
    std::function<ProcessResult()> run;
    int exit_code = 0;
    // Fragments, for output whose other parts vary or do not matter to the case.
    std::vector<std::string> out_has{};
    std::vector<std::string> err_has{};
    // The complete error text, final newline included. Here {} leaves it unset, whereas "" sets it
    // to an empty text, which the successful cases use for a silent run.
    std::optional<std::string> err_is{};
    std::string skip_reason{};  // non-empty: cannot run on this machine
    // Further looks at the files or the output after the run. It shares nothing with run but what
    // both capture, so most cases build their paths again from Folders.Root().
    std::function<void(const ProcessResult&)> also = nullptr;
};

const std::string NeedsRoot = "needs root (mount, lchown, chown)";

// The file systems are mounted while the list is built, so that skip_reason can already tell
// whether it worked. Each lives as long as the closures that hold it.
void FullDiskCases(std::vector<Case>& cases)
{
    // Each format of sheet and chart on a disk with no room left: status 3
    // with the reason, and the old file as it was.
    struct Output {
        std::string what;
        // The name the command really writes, which for a chart is not the one asked for: --plot
        // p.svg makes p-bending.svg and p-shear.svg, and the old file stands in the place of the
        // first.
        std::string old_file;
        // Takes the folder as a parameter because the table is written before any of the disks
        // exists.
        std::function<std::vector<std::string>(const fs::path&)> args;
    };
    const std::vector<Output> outputs = {
        {"HTML sheet", "s.html",
         [](const fs::path& dir) {
             return With(WorkedExample, {"--sheet", dir / "s.html"});
         }},
        {"Word sheet", "s.docx",
         [](const fs::path& dir) {
             return With(WorkedExample, {"--sheet", dir / "s.docx"});
         }},
        {"PDF sheet", "s.pdf",
         [](const fs::path& dir) {
             return With(WorkedExample, {"--sheet", dir / "s.pdf"});
         }},
        {"SVG chart", "p-bending.svg", [](const fs::path& dir) { return SweepOfDepth(dir / "p.svg"); }},
        {"PNG chart", "p-bending.png", [](const fs::path& dir) { return SweepOfDepth(dir / "p.png"); }},
        {"beam file", "b.srcbeam",
         [](const fs::path& dir) {
             return With(WorkedExample, {"--save", dir / "b.srcbeam"});
         }},
    };
    for (const Output& output : outputs) {
        // Named after the old file so that each format gets its own mount. It is shared because
        // std::function must be copyable and the file system is not; run and also see the same
        // disk.
        auto disk = std::make_shared<FullFileSystem>("full-" + output.old_file);
        // Both closures take output by value: they are called after this function has returned,
        // when the table is gone.
        cases.push_back({"1 full disk, " + output.what,
                         [disk, output] {
                             // Filled here and not beside the mount, so that merely building the
                             // list writes nothing where the mount was refused.
                             disk->Fill(output.old_file);
                             return Calc(output.args(disk->Dir()));
                         },
                         3,
                         {},
                         {NoSpace},
                         {},
                         disk->Mounted() ? "" : NeedsRoot,
                         [disk, output](const ProcessResult&) {
                             // Holds only if the command does not truncate the target before the
                             // new content is known to fit.
                             EXPECT_EQ(ReadText(disk->Dir() / output.old_file), "old");
                             // No half-written temporary file is left behind.
                             std::set<std::string> names;
                             for (const auto& entry : fs::directory_iterator(disk->Dir())) {
                                 names.insert(entry.path().filename().string());
                             }
                             // An exact comparison, so any extra name fails the case, whatever the
                             // temporary file is called.
                             EXPECT_EQ(names, (std::set<std::string>{"filler", output.old_file}));
                         }});
    }
}

void BatchCases(std::vector<Case>& cases)
{
    cases.push_back({"2 one sheet that cannot be written is its row's error",
                     [] {
                         const fs::path dir = Folders.Scratch("batch");
                         // A folder in the sheet's place makes the write fail even for root, whom
                         // file permissions would not stop.
                         fs::create_directory(dir / "M5.pdf");
                         std::string csv = Header + ",member\n";
                         // Ten rows put some on either side of the failing one: M4 shows that
                         // earlier sheets are kept, M9 that the batch goes on after the error.
                         for (int row = 0; row < 10; ++row) {
                             csv += GoodRow + ",M" + std::to_string(row) + "\n";
                         }
                         return Batch(csv, {"--sheet", dir.string() + "/"});
                     },
                     3,
                     {",member,bending,shear,crack,stiffness,deflection,error,error-input,sheet\r\n",
                      ",M4," + Results + ",,," + (Folders.Root() / "batch/M4.pdf").string() + "\r\n",
                      ",M5," + Results + ",line 7: cannot write the sheet '" +
                          (Folders.Root() / "batch/M5.pdf").string() + "': Is a directory,,\r\n",
                      ",M9," + Results + ",,," + (Folders.Root() / "batch/M9.pdf").string() + "\r\n"},
                     {},
                     "srcbeam-calc: 1 of the sheets could not be written; the error column of their rows says why\n",
                     "",
                     [](const ProcessResult& r) {
                         EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 11) << "the header and every row";
                     }});
    {
        auto disk = std::make_shared<FullFileSystem>("batch-full");
        cases.push_back(
            {"2 sheets on a full disk are their rows' errors",
             [disk] {
                 disk->Fill("old");
                 return Batch(Header + ",member\n" + GoodRow + ",A\n" + GoodRow + ",B\n" + GoodRow + ",C\n",
                              {"--sheet", disk->Dir().string() + "/"});
             },
             3,
             {",A," + Results + ",line 2: cannot write the sheet '" + (disk->Dir() / "A.pdf").string() +
                  "': " + NoSpace + ",,\r\n",
              ",C," + Results + ",line 4: cannot write the sheet '" + (disk->Dir() / "C.pdf").string() +
                  "': " + NoSpace + ",,\r\n"},
             {},
             "srcbeam-calc: 3 of the sheets could not be written; the error column of their rows says why\n",
             disk->Mounted() ? "" : NeedsRoot});
    }
    cases.push_back({"2 failed calculation rows carry their line",
                     [] { return Batch(Header + "\n" + GoodRow + "\n600,0,400,200,14,10,100,100,4\n"); },
                     1,
                     {",line 3: Floating point division by zero.,\r\n"}});
}

void BeamFileCases(std::vector<Case>& cases)
{
    // A digit and a blank, two of the kinds the message lists. With "8" as separator the span
    // "6.8" written below could be read in more than one way.
    for (const std::string separator : {"8", " "}) {
        cases.push_back({"4 decimal separator '" + separator + "' in a file",
                         [separator] {
                             const fs::path file = Folders.Scratch("separator") / "b.srcbeam";
                             WriteText(file, BeamFileText(separator, "6.8", ""));
                             return Calc({"--input", file});
                         },
                         3,
                         {},
                         {},
                         "srcbeam-calc: " + (Folders.Root() / "separator/b.srcbeam").string() +
                             ", line 4: \"decimal-separator\" cannot be \"" + separator +
                             "\": a digit, sign, exponent letter, blank or control character would make numbers "
                             "ambiguous\n"});
    }
    cases.push_back({"5 a bad check text is the file's problem",
                     [] {
                         const fs::path file = Folders.Scratch("check") / "b.srcbeam";
                         WriteText(file, BeamFileText(".", "6", "x"));
                         return Calc({"--input", file, "--check"});
                     },
                     3,
                     {},
                     {},
                     "srcbeam-calc: " + (Folders.Root() / "check/b.srcbeam").string() +
                         ", line 7: design-moment: 'x' is not a valid floating point value\n"});
    cases.push_back({"6 --save refuses what --input could not read",
                     [] {
                         // A file just under the limit, and on the command line (an
                         // argument holds at most 128 KiB) a text that takes it over.
                         const fs::path dir = Folders.Scratch("large");
                         // 1,000,000 letters and a short frame stay below 1,048,576 bytes, so
                         // --input accepts the file. The engineer's 100,000 letters bring the
                         // saved file to a little over 1,100,000, hence the "1100" the message is
                         // searched for; the last digits depend on the layout.
                         WriteText(dir / "in.srcbeam",
                                   "{\"format\": \"srcbeam-beam\", \"version\": 1, "
                                   "\"decimal-separator\": \".\", \"title\": {\"project\": \"" +
                                       std::string(1000000, 'p') + "\"}}");
                         return Calc({"--input", dir / "in.srcbeam", "engineer=" + std::string(100000, 'e'), "--save",
                                      dir / "b.srcbeam"});
                     },
                     3,
                     {},
                     {"cannot save ", "/large/b.srcbeam: the file would be 1100",
                      " bytes, more than the 1048576 a "
                      "beam file may hold\n"},
                     {},
                     "",
                     [](const ProcessResult&) { EXPECT_FALSE(fs::exists(Folders.Root() / "large/b.srcbeam")); }});
    cases.push_back({"7 root keeps the owner of the file it saves over",
                     [] {
                         const fs::path file = Folders.Scratch("owner") / "b.srcbeam";
                         // Starts empty, so that the size checked afterwards can only come from
                         // the save.
                         WriteText(file, "");
                         // User and group differ so that a mix-up of the two would show. The
                         // numbers need no accounts behind them. ASSERT_EQ cannot be used here
                         // because it returns nothing from a function that must return a result.
                         EXPECT_EQ(::chown(file.c_str(), 1234, 1235), 0);
                         ::chmod(file.c_str(), 0640);
                         return Calc(With(WorkedExample, {"--save", file}));
                     },
                     0,
                     {},
                     {},
                     "",
                     IsRoot() ? "" : NeedsRoot,
                     [](const ProcessResult&) {
                         struct stat info {};
                         // Stops the checks if the file is missing, since info would then hold
                         // nothing but zeros.
                         ASSERT_EQ(::stat((Folders.Root() / "owner/b.srcbeam").c_str(), &info), 0);
                         EXPECT_EQ(info.st_uid, 1234U);
                         EXPECT_EQ(info.st_gid, 1235U);
                         // The mask drops the file type bits, which st_mode carries beside the
                         // permissions.
                         EXPECT_EQ(info.st_mode & 07777, 0640U);
                         EXPECT_GT(info.st_size, 100);
                     }});
    cases.push_back({"8 a number too large for the reader is explained without the library's name",
                     [] {
                         const fs::path file = Folders.Scratch("overflow") / "b.srcbeam";
                         // 1e999 is correct JSON grammar but far above the largest double, about
                         // 1.8e308, so the failure comes from the conversion and not from the
                         // syntax.
                         WriteText(file, "{\"format\": \"srcbeam-beam\", \"version\": 1e999}");
                         return Calc({"--input", file});
                     },
                     3,
                     {},
                     {},
                     "srcbeam-calc: " + (Folders.Root() / "overflow/b.srcbeam").string() +
                         ", line 1: not valid JSON: number overflow parsing '1e999'\n"});
    cases.push_back({"8 --save without a file name",
                     [] {
                         return Calc(With(WorkedExample, {"--save", ""}));
                     },
                     3,
                     {},
                     {},
                     "srcbeam-calc: cannot save: no file name given\n"});
}

// What decides is whether the link's owner is the user running the command or the owner of the
// sticky folder. Root's folder with a link of 4321 is refused; root's folder with root's link, and
// a folder and link both of 4321, are followed. Linux applies the same rule with
// protected_symlinks.
void LinkCases(std::vector<Case>& cases)
{
    // Starts after the path, which differs from case to case, and so is matched as a fragment.
    const std::string refused =
        " is a symbolic link of another user in a folder that everyone may write to; it is "
        "not followed";
    for (const std::string name : {"b.srcbeam", "s.html", "s.pdf"}) {
        cases.push_back({"S another user's link in a sticky shared folder, " + name,
                         [name] {
                             // User 4321 is neither the runner, who is root here, nor the owner of
                             // the folder, which root has just made.
                             const SharedFolderLink shared("link-" + name, name, 4321);
                             const std::string option = name.ends_with(".srcbeam") ? "--save" : "--sheet";
                             return Calc(With(WorkedExample, {option, shared.link}));
                         },
                         3,
                         {},
                         {refused},
                         {},
                         IsRoot() ? "" : NeedsRoot,
                         [name](const ProcessResult&) {
                             const fs::path dir = Folders.Root() / ("link-" + name);
                             // Neither way of overwriting may happen: writing through the link
                             // would change the victim, and renaming a new file over it would
                             // replace the link, which the next check would catch.
                             EXPECT_EQ(ReadText(dir / "victim"), "victim");
                             EXPECT_TRUE(fs::is_symlink(dir / "shared" / name));
                         }});
    }
    cases.push_back({"S the folder owner's link there is followed, and stays a link",
                     [] {
                         const SharedFolderLink shared("own-link", "b.srcbeam", ::geteuid());
                         return Calc(With(WorkedExample, {"--save", shared.link}));
                     },
                     0,
                     {},
                     {},
                     "",
                     IsRoot() ? "" : NeedsRoot,
                     [](const ProcessResult&) {
                         const fs::path dir = Folders.Root() / "own-link";
                         // The format name that a saved beam file contains shows that the save
                         // went through the link into the file outside the folder.
                         EXPECT_NE(ReadText(dir / "victim").find("srcbeam-beam"), std::string::npos);
                         EXPECT_TRUE(fs::is_symlink(dir / "shared/b.srcbeam"));
                     }});
    cases.push_back({"S the link of the shared folder's owner is followed, whoever runs the command",
                     [] {
                         const SharedFolderLink shared("owner-link", "b.srcbeam", 4321);
                         // Moves the folder to the link's owner, so that the two match while the
                         // runner is still someone else. This has to follow the constructor, which
                         // makes the folder as the runner.
                         EXPECT_EQ(::chown(shared.dir.c_str(), 4321, 4321), 0);
                         return Calc(With(WorkedExample, {"--save", shared.link}));
                     },
                     0,
                     {},
                     {},
                     "",
                     IsRoot() ? "" : NeedsRoot,
                     [](const ProcessResult&) {
                         EXPECT_NE(ReadText(Folders.Root() / "owner-link/victim").find("srcbeam-beam"),
                                   std::string::npos);
                     }});
    for (const std::string name : {"s.html", "b.srcbeam"}) {
        cases.push_back({"D a dangling link gets its target, not replaced by a plain file, " + name,
                         [name] {
                             const fs::path dir = Folders.Scratch("dangling-" + name);
                             // A relative target is resolved from the link's own folder, so the
                             // command must create dir/target, even if it works in another folder.
                             fs::create_symlink("target", dir / name);
                             const std::string option = name.ends_with(".srcbeam") ? "--save" : "--sheet";
                             return Calc(With(WorkedExample, {option, dir / name}));
                         },
                         0,
                         {},
                         {},
                         "",
                         "",
                         [name](const ProcessResult&) {
                             const fs::path dir = Folders.Root() / ("dangling-" + name);
                             EXPECT_TRUE(fs::is_symlink(dir / name));
                             EXPECT_GT(fs::file_size(dir / "target"), 100U);
                         }});
    }
}

void OutputCases(std::vector<Case>& cases)
{
    // By default SIGPIPE kills a process that writes to a pipe without a reader. Status 3 and a
    // message are possible only if the command survives the signal and sees the write fail with
    // EPIPE.
    cases.push_back({"D broken pipe, SIGPIPE as a shell leaves it",
                     [] {
                         ProcessOptions options;
                         options.stdout_kind = Stdout::BrokenPipeSignalled;
                         return Calc(WorkedExample, options);
                     },
                     3,
                     {},
                     {},
                     "srcbeam-calc: cannot write results: Broken pipe\n"});
    // The failure is plain text on the error stream in both forms; --json does not change it.
    for (const bool json : {false, true}) {
        cases.push_back({std::string("D a missing --csv file is an input failure") + (json ? ", JSON" : ""),
                         [json] {
                             return Calc(json ? std::vector<std::string>{"--csv", "/nonexistent/b.csv", "--json"}
                                              : std::vector<std::string>{"--csv", "/nonexistent/b.csv"});
                         },
                         3,
                         {},
                         {},
                         "srcbeam-calc: cannot open '/nonexistent/b.csv': No such file or directory\n"});
    }
    for (const std::string name : {"s.html", "s.docx"}) {
        cases.push_back(
            {"D a sheet in a missing folder says why, " + name,
             [name] {
                 return Calc(With(WorkedExample, {"--sheet", "/nonexistent/" + name}));
             },
             3,
             {},
             {},
             "srcbeam-calc: cannot write the sheet '/nonexistent/" + name + "': No such file or directory\n"});
    }
    // One --plot name stands for two charts. The first failure gives the reason, and the list
    // names both files, including the one just tried.
    cases.push_back({"D a chart in a missing folder says why",
                     [] { return Calc(SweepOfDepth("/nonexistent/p.svg")); },
                     3,
                     {},
                     {},
                     "srcbeam-calc: cannot write '/nonexistent/p-bending.svg': No such file or directory; not "
                     "written: '/nonexistent/p-bending.svg', '/nonexistent/p-shear.svg'\n"});
    // With ".html" the name has 245 characters and with ".srcbeam" 248, both within the usual
    // limit of 255. That leaves 10 and 7, so a temporary name made by adding a longer ending to
    // the target's would be refused.
    const std::string long_stem(240, 'a');
    for (const std::string suffix : {".html", ".srcbeam"}) {
        cases.push_back({"D a long file name, " + suffix,
                         [long_stem, suffix] {
                             const fs::path file = Folders.Scratch("long") / (long_stem + suffix);
                             return Calc(With(WorkedExample, {suffix == ".html" ? "--sheet" : "--save", file}));
                         },
                         0,
                         {},
                         {},
                         "",
                         "",
                         [long_stem, suffix](const ProcessResult&) {
                             EXPECT_GT(fs::file_size(Folders.Root() / "long" / (long_stem + suffix)), 100U);
                         }});
    }
    for (const std::string name : {"s.html", "s.pdf"}) {
        cases.push_back({"D a sheet into a FIFO is written into it, the FIFO kept, " + name,
                         [name] {
                             const fs::path fifo = Folders.Scratch("fifo") / name;
                             EXPECT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
                             // The reader is there before the command starts and
                             // drains the pipe while it runs.
                             const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
                             // Set after the command has ended, to tell the drain thread that no
                             // more data can come.
                             std::atomic<bool> done{false};
                             std::string received;
                             // A pipe holds a limited amount, so without a reader at work a large
                             // sheet would block the command, and Calc would not return.
                             std::thread drain([&] {
                                 char buffer[4096];
                                 for (;;) {
                                     // Read before the pipe, not after it: if the flag was already
                                     // set and the pipe is then found empty, nothing can be left.
                                     // Asked the other way round, data written between the two
                                     // steps would be lost.
                                     const bool last = done.load();
                                     const ssize_t n = ::read(reader, buffer, sizeof buffer);
                                     if (n > 0) {
                                         // Only the thread touches received until the join, so it
                                         // needs no lock.
                                         received.append(buffer, static_cast<std::size_t>(n));
                                     } else if (last) {
                                         break;
                                     } else {
                                         // Reached when no writer has the pipe open (read gives 0)
                                         // and when one does but has written nothing yet (-1, as
                                         // the reader does not block). Neither means the end, so
                                         // it waits and tries again.
                                         std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                     }
                                 }
                             });
                             ProcessResult r = Calc(With(WorkedExample, {"--sheet", fifo}));
                             done = true;
                             // The join comes before the close and before the size is looked at,
                             // because the thread uses both reader and received until it ends.
                             drain.join();
                             ::close(reader);
                             EXPECT_GT(received.size(), 10000U);
                             EXPECT_TRUE(fs::is_fifo(fifo));
                             return r;
                         },
                         0});
    }
}

// Gathers the groups. Building the list already mounts the full disks; the other groups leave
// their files to run.
std::vector<Case> Cases()
{
    std::vector<Case> cases;
    FullDiskCases(cases);
    BatchCases(cases);
    BeamFileCases(cases);
    LinkCases(cases);
    OutputCases(cases);
    return cases;
}

TEST(NothingLostRoundTwo, EveryFinding)
{
    // The list is a temporary that dies with this statement, which unmounts the full disks. Kept
    // in a variable, it would hold the mounts while the next line tries to remove their folders.
    test::CheckFindings(Cases());
    fs::remove_all(Folders.Root());
}

// Whether a .TP or .TQ entry opens with the option in bold (.B or .BI),
// followed by a blank, "=" or the line end. Plain string search: std::regex
// draws false uninitialised warnings under the sanitizers.
bool HasOptionEntry(const std::string& options, const std::string& option)
{
    for (const std::string entry : {".TP\n", ".TQ\n"}) {
        for (const std::string macro : {".B ", ".BI "}) {
            // The page writes each hyphen as a backslash and a hyphen, so a hyphen inside the
            // option must be passed in that form too. The macro has to stand on the line right
            // after .TP or .TQ.
            const std::string head = entry + macro + "\\-\\-" + option;
            // Goes on after a hit that fails the next test, because it may be a longer option that
            // begins with the same letters, while the one wanted comes later.
            for (auto at = options.find(head); at != std::string::npos; at = options.find(head, at + 1)) {
                const auto next = at + head.size();
                // A name that runs up to the very end of the text does not count; the bounds check
                // also keeps the index valid.
                if (next < options.size() && std::string_view(" =\n").find(options[next]) != std::string_view::npos) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The manual's OPTIONS: one entry per option, and no stray synopsis.
TEST(ManPage, EveryOptionHasItsOwnEntry)
{
    const std::string page = ReadText(fs::path(SRCBEAM_SOURCE_DIR) / "cli/srcbeam-calc.1");
    const auto start = page.find(".SH OPTIONS\n");
    ASSERT_NE(start, std::string::npos);
    // Searching from start + 1 steps over the OPTIONS heading itself. If it is the last section,
    // end is npos and substr takes everything to the end of the page.
    const auto end = page.find(".SH ", start + 1);
    const std::string options = page.substr(start, end - start);
    // Written as the page spells them, hence the escaped hyphen in decimal-separator. The list is
    // kept by hand, so a new option is checked only once it is added here.
    for (const std::string option : {"state", "check", "sheet", "json", "input", "save", "decimal\\-separator", "csv",
                                     "sweep", "plot", "version", "help"}) {
        EXPECT_TRUE(HasOptionEntry(options, option)) << "--" << option;
    }
    EXPECT_EQ(options.find(".B srcbeam-calc"), std::string::npos) << "the synopsis belongs in SYNOPSIS";
    // An opening bracket followed by the switch to bold is how a synopsis marks an optional
    // argument.
    EXPECT_EQ(options.find("[\\fB"), std::string::npos) << "the synopsis belongs in SYNOPSIS";
}

}  // namespace
}  // namespace srcbeam
