// A beam file's problems in the windows' words, which the browser page shows
// too. A key of the file is named by the caption of its field; a key appears
// as such only where the text found in the file is quoted.

#include <cerrno>
#include <string_view>

#include "beamfile/beam_file.h"
#include "calc/design_checks.h"
#include "calc/inputs.h"
#include "calc/problem_text.h"
#include "calc/title_block.h"
#include "sections/section_inputs.h"

namespace srcbeam::beamfile {
namespace {

constexpr std::string_view NotABeamFile = "不是型钢混凝土梁文件：";

std::string Quoted(std::string_view text)
{
    return "“" + MessageExcerpt(text) + "”";
}

// The caption of the field a key of the file stands for; empty for a key that
// names none.
std::string FieldCaption(std::string_view section, std::string_view key)
{
    if (section == "inputs") {
        if (key == sections::SectionKey) {
            return "型钢截面";
        }
        if (const auto input = FindInput(key)) {
            return std::string(Describe(*input).caption);
        }
    } else if (section == "check") {
        if (const auto check = FindCheckInput(key)) {
            return std::string(Describe(*check).caption);
        }
    } else if (section == "title") {
        if (const auto field = FindTitleField(key)) {
            return std::string(Describe(*field).caption);
        }
    }
    return {};
}

// The name of a part of the file: a group of fields, or one of the marks at
// its top.
std::string PartName(std::string_view key)
{
    if (key == "inputs") {
        return "计算输入";
    }
    if (key == "check") {
        return "设计验算";
    }
    if (key == "title") {
        return "图签";
    }
    if (key == "format") {
        return "文件格式标记";
    }
    if (key == "version") {
        return "文件版本号";
    }
    if (key == "decimal-separator") {
        return "小数点符号";
    }
    return {};
}

// What a key of the problem names: a field by its caption, a part of the file
// by its name, and only a key that names neither as the text found.
std::string KeyName(const BeamFileProblem& problem)
{
    if (!problem.section.empty()) {
        const std::string caption = FieldCaption(problem.section, problem.key);
        return PartName(problem.section) + "中的" + (caption.empty() ? Quoted(problem.key) : caption);
    }
    const std::string name = PartName(problem.key);
    return name.empty() ? Quoted(problem.key) : name;
}

std::string FoundValueText(const BeamFileProblem& problem)
{
    switch (problem.foundValue) {
        case FoundValue::Text:
            return "文本";
        case FoundValue::Number:
            return "数值 " + MessageExcerpt(problem.found);
        case FoundValue::Object:
            return "一组数据";
        case FoundValue::List:
            return "列表";
        case FoundValue::Null:
            return "空值";
        case FoundValue::True:
        case FoundValue::False:
            return "逻辑值";
        case FoundValue::Binary:
            return "二进制数据";
    }
    return {};
}

std::string ExpectedValueText(const BeamFileProblem& problem)
{
    if (!problem.section.empty()) {
        return "带引号的文本";
    }
    switch (problem.expected) {
        case ExpectedValue::Text:
            return "带引号的文本";
        case ExpectedValue::WholeNumber:
            return "整数";
        case ExpectedValue::ObjectOfTexts:
            return "由文本组成的一组数据";
    }
    return {};
}

// The system's reason for a file it would not open, read or write; the
// common ones in the windows' words.
std::string SystemReason(const BeamFileProblem& problem)
{
    switch (problem.error) {
        case ENOENT:
            return "文件或文件夹不存在。";
        case EACCES:
        case EPERM:
            return "没有权限。";
        case EISDIR:
            return "这是一个文件夹。";
        case ENOSPC:
#ifdef EDQUOT  // a quota is a POSIX notion; Windows has none
        case EDQUOT:
#endif
            return "磁盘空间不足。";
        case EROFS:
            return "磁盘只读。";
        default:
            return "系统报告" + Quoted(problem.reason) + "。";
    }
}

// What is wrong with what the file holds.
std::string ContentText(const BeamFileProblem& problem)
{
    const std::string found = Quoted(problem.found);
    switch (problem.kind) {
        case FileProblemKind::Empty:
            return "文件是空的。";
        case FileProblemKind::NotJson:
            return "内容不是有效的 JSON，文件可能已损坏或不是梁文件。";
        case FileProblemKind::NotAnObject:
            return std::string(NotABeamFile) + "文件中没有 JSON 对象。";
        case FileProblemKind::FormatMissing:
            return std::string(NotABeamFile) + "缺少文件格式标记。";
        case FileProblemKind::OtherFormat:
            return std::string(NotABeamFile) + "文件格式标记为" + found + "。";
        case FileProblemKind::VersionMissing:
            return "缺少文件版本号。";
        case FileProblemKind::VersionNotWhole:
            return "文件版本号应为从 1 起的整数，而不是 " + MessageExcerpt(problem.found) + "。";
        case FileProblemKind::NewerVersion:
            return "文件版本为 " + MessageExcerpt(problem.found) + "，由较新的程序保存；本程序只能打开版本 " +
                   std::to_string(FormatVersion) + " 的文件。";
        case FileProblemKind::SeparatorMissing:
            return "缺少小数点符号。";
        case FileProblemKind::SeparatorNotOneCharacter:
            return "小数点符号应为一个字符，而不是" + found + "。";
        case FileProblemKind::SeparatorAmbiguous:
            return "小数点符号不能是" + found + "：数字、正负号、指数字母、空白或控制字符会使数值含义不明。";
        case FileProblemKind::RepeatedKey:
            return KeyName(problem) + "出现了两次。";
        case FileProblemKind::UnknownKey:
            return (problem.section.empty() ? std::string() : PartName(problem.section) + "中") + "有未知的项" +
                   Quoted(problem.key) + "。";
        case FileProblemKind::WrongType: {
            const std::string text =
                KeyName(problem) + "应为" + ExpectedValueText(problem) + "，而不是" + FoundValueText(problem) + "。";
            return problem.section.empty() && problem.key == "format" ? std::string(NotABeamFile) + text : text;
        }
        case FileProblemKind::SectionWithDimension:
            return "同时给出了型钢截面和" + FieldCaption("inputs", problem.key) +
                   "；型钢截面已确定型钢的高度、宽度、腹板厚度和翼缘厚度。";
        case FileProblemKind::UnknownSection:
            return "型钢截面：" + problem.chineseReason;
        default:
            return {};
    }
}

// The name of a file without its folder.
std::string_view FileName(std::string_view path)
{
    return path.substr(path.rfind('/') + 1);
}

// What stopped a save.
std::string SaveText(const BeamFileProblem& problem)
{
    switch (problem.kind) {
        case FileProblemKind::NotUtf8:
            return KeyName(problem) + "的文本不是有效的 UTF-8。";
        case FileProblemKind::TooLargeToSave:
            return "文件将有 " + std::to_string(problem.size) + " 字节，超过梁文件的上限 " +
                   std::to_string(LargestFileSize) + " 字节。";
        case FileProblemKind::ReadOnlyFile:
            return std::string(FileName(problem.file)) + " 是只读文件。";
        default:
            return SystemReason(problem);
    }
}

}  // namespace

std::string ChineseText(const BeamFileProblem& problem)
{
    const std::string& file = problem.file;
    switch (problem.kind) {
        case FileProblemKind::IsFolder:
            return "无法打开 " + file + "：这是一个文件夹。";
        case FileProblemKind::NotRegularFile:
            return "无法打开 " + file + "：这不是普通文件。";
        case FileProblemKind::CannotOpen:
            return "无法打开 " + file + "：" + SystemReason(problem);
        case FileProblemKind::CannotRead:
            return "无法读取 " + file + "：" + SystemReason(problem);
        case FileProblemKind::TooLarge:
            return "无法打开 " + file + "：文件过大，不是梁文件。";
        case FileProblemKind::NotUtf8:
        case FileProblemKind::TooLargeToSave:
        case FileProblemKind::ReadOnlyFile:
        case FileProblemKind::CannotWrite:
            return (file.empty() ? std::string("无法保存：") : "无法保存 " + file + "：") + SaveText(problem);
        default:
            break;
    }
    const std::string place = problem.line != 0 ? "，第 " + std::to_string(problem.line) + " 行" : "";
    return file + place + "：" + ContentText(problem);
}

}  // namespace srcbeam::beamfile
