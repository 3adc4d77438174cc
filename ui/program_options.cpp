/*
 * Scans the command line for the help and version options, answers the first one found and returns
 * an exit status for the caller to end with.
 */
#include "ui/program_options.h"

#include <cstdio>
#include <string_view>

#ifndef SRCBEAM_VERSION
#error "SRCBEAM_VERSION names the program version"
#endif

namespace srcbeam::ui {
namespace {

constexpr std::string_view Usage =
    "用法：srcbeam [梁文件.srcbeam]\n"
    "\n"
    "型钢混凝土梁的受弯、受剪承载力及裂缝宽度、长期刚度和挠度计算。\n"
    "给出梁文件时，启动后打开它（只能给一个）。\n"
    "\n"
    "  --help     显示本说明后退出\n"
    "  --version  显示版本后退出\n"
    "\n"
    "不用窗口的计算、批量计算和计算书：srcbeam-calc --help\n"
    "浏览器版（单个网页，离线可用）：/usr/share/srcbeam/srcbeam.html\n";

}  // namespace

std::optional<int> answerProgramOptions(int argc, const char* const argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::fwrite(Usage.data(), 1, Usage.size(), stdout);
            // A failed flush, as on a full disk, gives status 3 instead of passing for success.
            return std::fflush(stdout) == 0 ? 0 : 3;
        }
        if (argument == "--version") {
            std::fputs("srcbeam " SRCBEAM_VERSION "\n", stdout);
            return std::fflush(stdout) == 0 ? 0 : 3;
        }
    }
    // Other arguments, such as a beam file, are passed over.
    return std::nullopt;
}

}  // namespace srcbeam::ui
