// The command maps Qt only for what draws: a sheet or a chart. Whatever else
// it is asked runs without a Qt library in the process, and a sheet or chart
// asked of a command whose output module is missing or broken fails with
// status 3, naming the file, before anything is calculated or written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>

#include "tests/process.h"
#include "tests/scratch_files.h"
#include "tests/worked_example_args.h"

namespace srcbeam {
namespace {

namespace fs = std::filesystem;
using test::ProcessOptions;
using test::ProcessResult;
using test::ReadText;
using test::With;
using test::WorkedExample;

const std::string Batch = "h,b,hs,bs,tf,tw,as,as-prime,bottom-count\r\n600,300,400,200,14,10,100,100,4\r\n";
const std::vector<std::string> Sweep = {"b=300",  "hs=400",       "bs=200",         "tf=14",   "tw=10",
                                        "as=100", "as-prime=100", "bottom-count=4", "--sweep", "h=500:700:100"};

// A folder of the test's own, removed with everything in it.
class Folder {
public:
    explicit Folder(const std::string& name)
        : path_(fs::temp_directory_path() / ("srcbeam-output-module-" + std::to_string(::getpid()) + "-" + name))
    {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() { fs::remove_all(path_); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    [[nodiscard]] const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

struct Invocation {
    std::vector<std::string> args;
    std::optional<std::string> stdin_text;
};

ProcessResult Launch(const fs::path& program, const Invocation& invocation, std::vector<std::string> environment = {})
{
    ProcessOptions options;
    options.stdin_text = invocation.stdin_text;
    options.extra_environment = std::move(environment);
    return test::RunProcess(program.string(), invocation.args, options);
}

TEST(OutputModule, QtIsMappedOnlyForSheetsAndCharts)
{
    const Folder folder("mapped");
    const std::string dir = folder.Path().string();
    struct Case {
        std::string name;
        Invocation invocation;
        bool draws;
    };
    const std::vector<Case> cases = {
        {"single run", {WorkedExample, {}}, false},
        {"single run with checks and state", {With(WorkedExample, {"--check", "--state"}), {}}, false},
        {"single run as JSON", {With(WorkedExample, {"--json"}), {}}, false},
        {"batch", {{"--csv", "-"}, Batch}, false},
        {"batch as JSON", {{"--csv", "-", "--json"}, Batch}, false},
        {"study without charts", {Sweep, {}}, false},
        // The same look at the loader's trace finds Qt where it is used, so
        // the cases above are not passing for want of seeing it.
        {"HTML sheet", {With(WorkedExample, {"--sheet", dir + "/sheet.html"}), {}}, true},
        {"batch of sheets", {{"--csv", "-", "--sheet", dir + "/"}, Batch}, true},
        {"charts", {With(Sweep, {"--plot", dir + "/chart.svg"}), {}}, true},
    };
    for (const Case& c : cases) {
        const ProcessResult r = Launch(SRCBEAM_CALC_EXE, c.invocation, {"LD_DEBUG=libs"});
        EXPECT_EQ(r.exit_code, 0) << c.name << '\n'
                                  << r.err.substr(r.err.size() - std::min<std::size_t>(r.err.size(), 2000));
        EXPECT_NE(r.out, "") << c.name;
        EXPECT_EQ(r.err.find("libQt6") != std::string::npos, c.draws) << c.name;
    }
}

TEST(OutputModule, TheSheetWritesNumbersWithTheCommandsDecimalSeparator)
{
    // The module keeps its own copy of the number formatting and must take
    // the separator the command was given.
    const Folder folder("separator");
    for (const std::string separator : {",", "."}) {
        const std::string sheet = (folder.Path() / (separator == "," ? "comma.html" : "point.html")).string();
        const ProcessResult r =
            Launch(SRCBEAM_CALC_EXE, {With({"--decimal-separator=" + separator, "--sheet", sheet}, WorkedExample), {}});
        ASSERT_EQ(r.exit_code, 0) << separator << '\n' << r.err;
        EXPECT_NE(r.out.find("bending=578" + separator + "234916206075\n"), std::string::npos) << r.out;
        // A result the calculation formatted, and a value the sheet formats
        // itself (1.9 × c in the crack-width clause).
        const std::string other = separator == "," ? "." : ",";
        const std::string html = ReadText(sheet);
        for (const std::string number : {"578#234916206075", "c = 47#5 mm"}) {
            std::string expected = number;
            std::string wrong = number;
            expected.replace(number.find('#'), 1, separator);
            wrong.replace(number.find('#'), 1, other);
            EXPECT_NE(html.find(expected), std::string::npos) << expected;
            EXPECT_EQ(html.find(wrong), std::string::npos) << wrong;
        }
    }
}

// The command copied into a folder of its own, as an installation without
// the module (or with a broken one) would have it.
class LoneCommand {
public:
    explicit LoneCommand(const std::string& name) : folder_(name)
    {
        fs::create_directories(folder_.Path() / "bin");
        fs::copy_file(SRCBEAM_CALC_EXE, Program());
    }

    [[nodiscard]] fs::path Program() const { return folder_.Path() / "bin" / "srcbeam-calc"; }
    [[nodiscard]] fs::path Beside() const { return folder_.Path() / "bin" / "srcbeam-calc-output.so"; }
    [[nodiscard]] fs::path Installed() const
    {
        return (folder_.Path() / "bin" / SRCBEAM_OUTPUT_MODULE_FROM_BIN / "srcbeam-calc-output.so").lexically_normal();
    }
    [[nodiscard]] std::string Out(const std::string& name) const { return (folder_.Path() / name).string(); }

private:
    Folder folder_;
};

TEST(OutputModule, AMissingOrBrokenModuleFailsBeforeAnythingIsWritten)
{
    struct Case {
        std::string name;
        std::optional<std::string> module_text;  // the file in the library directory, if any
        std::string message;                     // how the error begins
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, "srcbeam-calc: cannot find the output module for --sheet and --plot: '"},
        {"not a library", "not a shared object\n", "srcbeam-calc: cannot load the output module '"},
        {"of another build", ReadText(SRCBEAM_STALE_OUTPUT_MODULE), "srcbeam-calc: cannot load the output module '"},
    };
    for (const Case& c : cases) {
        const LoneCommand command(c.name.substr(0, c.name.find(' ')));
        if (c.module_text) {
            fs::create_directories(command.Installed().parent_path());
            std::ofstream(command.Installed(), std::ios::binary) << *c.module_text;
        }
        const std::string named = command.Installed().string();
        struct Use {
            std::string name;
            Invocation invocation;
            std::string written;
        };
        const std::vector<Use> uses = {
            {"sheet", {With(WorkedExample, {"--sheet", command.Out("sheet.pdf")}), {}}, command.Out("sheet.pdf")},
            {"batch of sheets", {{"--csv", "-", "--sheet", command.Out("")}, Batch}, command.Out("row-1.pdf")},
            {"charts", {With(Sweep, {"--plot", command.Out("chart.svg")}), {}}, command.Out("chart-bending.svg")},
        };
        for (const Use& use : uses) {
            const std::string what = c.name + ", " + use.name;
            const ProcessResult r = Launch(command.Program(), use.invocation);
            EXPECT_EQ(r.exit_code, 3) << what;
            EXPECT_EQ(r.out, "") << what;
            EXPECT_TRUE(r.err.starts_with(c.message)) << what << '\n' << r.err;
            EXPECT_NE(r.err.find(named), std::string::npos) << what << '\n' << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << what << '\n' << r.err;
            EXPECT_FALSE(fs::exists(use.written)) << what;
        }
        // Nothing else needs the module.
        const ProcessResult plain = Launch(command.Program(), {WorkedExample, {}});
        EXPECT_EQ(plain.exit_code, 0) << c.name << '\n' << plain.err;
        EXPECT_EQ(plain.out, Launch(SRCBEAM_CALC_EXE, {WorkedExample, {}}).out) << c.name;
    }
}

TEST(OutputModule, AnInstalledCommandFindsItsModuleInTheLibraryDirectory)
{
    const LoneCommand command("installed");
    fs::create_directories(command.Installed().parent_path());
    fs::copy_file(SRCBEAM_OUTPUT_MODULE, command.Installed());
    const Folder built("built");
    const std::string expected = (built.Path() / "sheet.html").string();
    ASSERT_EQ(Launch(SRCBEAM_CALC_EXE, {With(WorkedExample, {"--sheet", expected}), {}}).exit_code, 0);

    const ProcessResult r =
        Launch(command.Program(), {With(WorkedExample, {"--sheet", command.Out("sheet.html")}), {}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadText(command.Out("sheet.html")), ReadText(expected));
}

// An installed command loads its module from the library directory only,
// and only a module no other user could have changed: the file and its folder
// belong to root or the command's owner and nobody else may write them.
TEST(OutputModule, AnInstalledCommandLoadsOnlyATrustedModule)
{
    struct Case {
        std::string name;
        std::function<void(const LoneCommand&)> arrange;
        std::string message;  // in the error
    };
    const auto install = [](const LoneCommand& command) {
        fs::create_directories(command.Installed().parent_path());
        fs::copy_file(SRCBEAM_OUTPUT_MODULE, command.Installed());
    };
    const std::vector<Case> cases = {
        {"beside the command only",
         [](const LoneCommand& command) { fs::copy_file(SRCBEAM_OUTPUT_MODULE, command.Beside()); }, " does not exist"},
        {"writable by others",
         [&](const LoneCommand& command) {
             install(command);
             fs::permissions(command.Installed(), fs::perms::others_write, fs::perm_options::add);
         },
         ": it may be changed by other users"},
        {"in a folder writable by the group",
         [&](const LoneCommand& command) {
             install(command);
             fs::permissions(command.Installed().parent_path(), fs::perms::group_write, fs::perm_options::add);
         },
         ": its folder may be changed by other users"},
        {"a symbolic link",
         [](const LoneCommand& command) {
             fs::create_directories(command.Installed().parent_path());
             fs::create_symlink(SRCBEAM_OUTPUT_MODULE, command.Installed());
         },
         ": it is a symbolic link"},
        {"another user's",
         [&](const LoneCommand& command) {
             install(command);
             if (::geteuid() == 0) {
                 EXPECT_EQ(::chown(command.Installed().c_str(), 4321, 4321), 0);
             }
         },
         ": it belongs to user 4321, neither root nor the command's owner"},
    };
    for (const Case& c : cases) {
        if (c.name == "another user's" && ::geteuid() != 0) {
            std::cout << "[ SKIPPED  ] " << c.name << ": needs root to give the module away\n";
            continue;
        }
        const LoneCommand command("trusted-" + std::to_string(&c - cases.data()));
        c.arrange(command);
        const ProcessResult r =
            Launch(command.Program(), {With(WorkedExample, {"--sheet", command.Out("sheet.html")}), {}});
        EXPECT_EQ(r.exit_code, 3) << c.name;
        EXPECT_NE(r.err.find(command.Installed().string() + "'" + c.message), std::string::npos) << c.name << '\n'
                                                                                                 << r.err;
        EXPECT_FALSE(fs::exists(command.Out("sheet.html"))) << c.name;
    }
}

}  // namespace
}  // namespace srcbeam
