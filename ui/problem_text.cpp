/*
 * Turns problem records from input checking, beam files and sweeps into Chinese sentences for
 * display. The sweep overload passes on a finished text; the other two pick a sentence by the
 * problem's kind and put the place it concerns, such as a caption, file name or line, in front.
 * Beam file problems split three ways: failures to open or read and failed saves return early, and
 * what remains is reported as a problem with the content. No state is kept between calls.
 */
#include "ui/problem_text.h"

#include <QFileInfo>
#include <cerrno>

#include "beamfile/beam_file.h"
#include "calc/materials.h"
#include "sections/section_inputs.h"
#include "study/sweep.h"
#include "ui/window_fields.h"

namespace srcbeam::ui {
namespace {

// Tries the alternatives in turn. The std::get at the end throws on anything but a TitleField, so
// a further alternative in CaseField needs its own branch before that line.
QString captionOf(const CaseField& field)
{
    if (const auto* input = std::get_if<Input>(&field)) {
        return toQString(Describe(*input).caption);
    }
    if (const auto* check = std::get_if<CheckInput>(&field)) {
        return toQString(Describe(*check).caption);
    }
    return toQString(Describe(std::get<TitleField>(field)).caption);
}

QString quoted(const std::string& text)
{
    return QStringLiteral("“%1”").arg(toQString(text));
}

// One number when first and last line agree, otherwise the span: 7 and 7 give 第 7 行, 7 and 9 give
// 第 7 至 9 行.
QString lines(const Problem& problem)
{
    if (problem.first_line == problem.last_line) {
        return QStringLiteral("第 %1 行").arg(problem.first_line);
    }
    return QStringLiteral("第 %1 至 %2 行").arg(problem.first_line).arg(problem.last_line);
}

// The sentence alone, without field or file. The two row kinds name the row by its lines, the
// others quote the value. There is no default label, so a compiler can warn about a kind without a
// sentence; such a kind yields the empty string at the end.
QString body(const Problem& problem)
{
    const QString value = quoted(problem.value);
    switch (problem.kind) {
        case ProblemKind::UnknownKey:
        case ProblemKind::UnknownColumn:
            return QStringLiteral("%1不是已知的输入项。").arg(value);
        case ProblemKind::RepeatedKey:
        case ProblemKind::RepeatedColumn:
            return QStringLiteral("%1给出了两次。").arg(value);
        case ProblemKind::NotKeyText:
            return QStringLiteral("%1不是“名称=内容”的形式。").arg(value);
        case ProblemKind::MalformedRow:
            return lines(problem) + QStringLiteral("的引号不成对，无法读出各项内容。");
        case ProblemKind::FieldCount:
            return lines(problem) + QStringLiteral("有 %1 项，与标题行的 %2 项不符。")
                                        .arg(toQString(problem.value))
                                        .arg(problem.expected);
        case ProblemKind::ConcreteGrade:
            // The two-argument arg fills both places in one pass, so a "%2" inside the typed value
            // stays as typed; chained calls would replace it. The list's ", " becomes the Chinese
            // enumeration comma to fit the sentence.
            return QStringLiteral("%1不是可选的等级（%2）。")
                .arg(value, toQString(ConcreteGradeNameList()).replace(QStringLiteral(", "), QStringLiteral("、")));
        case ProblemKind::NotANumber:
            return QStringLiteral("%1不是有效的数值。").arg(value);
        case ProblemKind::TooLarge:
            return QStringLiteral("%1数值过大。").arg(value);
        case ProblemKind::Negative:
            return QStringLiteral("%1为负数，请填写其绝对值。").arg(value);
        case ProblemKind::NotPositive:
            return QStringLiteral("%1须大于零。").arg(value);
        case ProblemKind::Environment:
            return QStringLiteral("%1不是环境类别，请选 一、二a、二b、三a 或 三b。").arg(value);
        case ProblemKind::Section:
            return QStringLiteral("%1不是标准型钢截面。").arg(value);
    }
    return {};
}

using beamfile::BeamFileProblem;
using beamfile::FileProblemKind;

// Put before the content problems that show the file is no beam file at all: no JSON object, or a
// format mark that is missing, different or of the wrong type. Version and separator problems go
// without it.
const QString NotABeamFile = QStringLiteral("不是型钢混凝土梁文件：");

// The caption of the field a key of the file stands for; empty for a key that
// names none.
QString fieldCaption(std::string_view section, std::string_view key)
{
    // The lookup depends on the section: a key that belongs to inputs but stands under check
    // yields no caption unless check has that key too, and an unknown section yields none.
    if (section == "inputs") {
        if (key == sections::SectionKey) {
            return QStringLiteral("型钢截面");
        }
        if (const auto input = FindInput(key)) {
            return toQString(Describe(*input).caption);
        }
    } else if (section == "check") {
        if (const auto check = FindCheckInput(key)) {
            return toQString(Describe(*check).caption);
        }
    } else if (section == "title") {
        if (const auto field = FindTitleField(key)) {
            return toQString(Describe(*field).caption);
        }
    }
    return {};
}

// The name of a part of the file: a group of fields, or one of the marks at
// its top.
QString partName(std::string_view key)
{
    if (key == "inputs") {
        return QStringLiteral("计算输入");
    }
    if (key == "check") {
        return QStringLiteral("设计验算");
    }
    if (key == "title") {
        return QStringLiteral("图签");
    }
    if (key == "format") {
        return QStringLiteral("文件格式标记");
    }
    if (key == "version") {
        return QStringLiteral("文件版本号");
    }
    if (key == "decimal-separator") {
        return QStringLiteral("小数点符号");
    }
    return {};
}

// What a key of the problem names: a field by its caption, a part of the file
// by its name, and only a key that names neither as the text found.
QString keyName(const BeamFileProblem& problem)
{
    // An empty section means the key stands at the top of the file, where only a part can be
    // meant. Otherwise the part comes first: the steel section's key under inputs gives
    // 计算输入中的型钢截面, an unknown key x there 计算输入中的“x”.
    if (!problem.section.empty()) {
        const QString caption = fieldCaption(problem.section, problem.key);
        const QString inPart = partName(problem.section) + QStringLiteral("中的");
        return inPart + (caption.isEmpty() ? quoted(problem.key) : caption);
    }
    const QString name = partName(problem.key);
    return name.isEmpty() ? quoted(problem.key) : name;
}

QString foundValue(const BeamFileProblem& problem)
{
    switch (problem.foundValue) {
        case beamfile::FoundValue::Text:
            return QStringLiteral("文本");
        case beamfile::FoundValue::Number:
            return QStringLiteral("数值 %1").arg(toQString(problem.found));
        case beamfile::FoundValue::Object:
            return QStringLiteral("一组数据");
        case beamfile::FoundValue::List:
            return QStringLiteral("列表");
        case beamfile::FoundValue::Null:
            return QStringLiteral("空值");
        case beamfile::FoundValue::True:
        case beamfile::FoundValue::False:
            return QStringLiteral("逻辑值");
        case beamfile::FoundValue::Binary:
            return QStringLiteral("二进制数据");
    }
    return {};
}

QString expectedValue(const BeamFileProblem& problem)
{
    // Values inside a section are worded as text whatever expected holds; it is looked at only for
    // keys at the top of the file.
    if (!problem.section.empty()) {
        return QStringLiteral("带引号的文本");
    }
    switch (problem.expected) {
        case beamfile::ExpectedValue::Text:
            return QStringLiteral("带引号的文本");
        case beamfile::ExpectedValue::WholeNumber:
            return QStringLiteral("整数");
        case beamfile::ExpectedValue::ObjectOfTexts:
            return QStringLiteral("由文本组成的一组数据");
    }
    return {};
}

// The system's reason for a file it would not open, read or write; the
// common ones in the windows' words.
QString systemReason(const BeamFileProblem& problem)
{
    // The case labels are errno values, so problem.error must hold the code of the failed call.
    // For a code not listed, problem.reason is quoted as it came.
    switch (problem.error) {
        case ENOENT:
            return QStringLiteral("文件或文件夹不存在。");
        case EACCES:
        case EPERM:
            return QStringLiteral("没有权限。");
        case EISDIR:
            return QStringLiteral("这是一个文件夹。");
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("磁盘空间不足。");
        case EROFS:
            return QStringLiteral("磁盘只读。");
        default:
            return QStringLiteral("系统报告“%1”。").arg(toQString(problem.reason));
    }
}

// What is wrong with what the file holds.
QString contentText(const BeamFileProblem& problem)
{
    const QString found = quoted(problem.found);
    switch (problem.kind) {
        case FileProblemKind::Empty:
            return QStringLiteral("文件是空的。");
        case FileProblemKind::NotJson:
            return QStringLiteral("内容不是有效的 JSON，文件可能已损坏或不是梁文件。");
        case FileProblemKind::NotAnObject:
            return NotABeamFile + QStringLiteral("文件中没有 JSON 对象。");
        case FileProblemKind::FormatMissing:
            return NotABeamFile + QStringLiteral("缺少文件格式标记。");
        case FileProblemKind::OtherFormat:
            return NotABeamFile + QStringLiteral("文件格式标记为%1。").arg(found);
        case FileProblemKind::VersionMissing:
            return QStringLiteral("缺少文件版本号。");
        case FileProblemKind::VersionNotWhole:
            return QStringLiteral("文件版本号应为从 1 起的整数，而不是 %1。").arg(toQString(problem.found));
        case FileProblemKind::NewerVersion:
            return QStringLiteral("文件版本为 %1，由较新的程序保存；本程序只能打开版本 %2 的文件。")
                .arg(toQString(problem.found))
                .arg(beamfile::FormatVersion);
        case FileProblemKind::SeparatorMissing:
            return QStringLiteral("缺少小数点符号。");
        case FileProblemKind::SeparatorNotOneCharacter:
            return QStringLiteral("小数点符号应为一个字符，而不是%1。").arg(found);
        case FileProblemKind::SeparatorAmbiguous:
            return QStringLiteral("小数点符号不能是%1：数字、正负号、指数字母、空白或控制字符会使数值含义不明。")
                .arg(found);
        case FileProblemKind::RepeatedKey:
            return QStringLiteral("%1出现了两次。").arg(keyName(problem));
        case FileProblemKind::UnknownKey:
            return (problem.section.empty() ? QString() : partName(problem.section) + QStringLiteral("中")) +
                   QStringLiteral("有未知的项%1。").arg(quoted(problem.key));
        case FileProblemKind::WrongType: {
            const QString text = QStringLiteral("%1应为%2，而不是%3。")
                                     .arg(keyName(problem), expectedValue(problem), foundValue(problem));
            // Only the format mark at the top of the file tells what kind of file this is, so a
            // wrong type there gets the prefix; a key called format inside a section does not.
            return problem.section.empty() && problem.key == "format" ? NotABeamFile + text : text;
        }
        case FileProblemKind::SectionWithDimension:
            return QStringLiteral("同时给出了型钢截面和%1；型钢截面已确定型钢的高度、宽度、腹板厚度和翼缘厚度。")
                .arg(fieldCaption("inputs", problem.key));
        case FileProblemKind::UnknownSection:
            return QStringLiteral("型钢截面：") + toQString(problem.chineseReason);
        // The open, read and save kinds are answered by problemText before it would call this.
        default:
            return {};
    }
}

// What stopped a save.
QString saveText(const BeamFileProblem& problem)
{
    switch (problem.kind) {
        case FileProblemKind::NotUtf8:
            return QStringLiteral("%1的文本不是有效的 UTF-8。").arg(keyName(problem));
        case FileProblemKind::TooLargeToSave:
            return QStringLiteral("文件将有 %1 字节，超过梁文件的上限 %2 字节。")
                .arg(problem.size)
                .arg(beamfile::LargestFileSize);
        case FileProblemKind::ReadOnlyFile:
            // The prefix from problemText already holds the whole path, so the last part is enough
            // here: /a/b.srcbeam is named as b.srcbeam.
            return QStringLiteral("%1 是只读文件。").arg(QFileInfo(toQString(problem.file)).fileName());
        default:
            return systemReason(problem);
    }
}

}  // namespace

QString problemText(const study::SweepProblem& problem)
{
    return toQString(study::ChineseText(problem));
}

QString problemText(const beamfile::BeamFileProblem& problem)
{
    const QString file = toQString(problem.file);
    // Kinds that concern the file as a whole return from the switch. The others break out of it
    // and get the file name, the line when there is one, and contentText.
    switch (problem.kind) {
        case FileProblemKind::IsFolder:
            return QStringLiteral("无法打开 %1：这是一个文件夹。").arg(file);
        case FileProblemKind::NotRegularFile:
            return QStringLiteral("无法打开 %1：这不是普通文件。").arg(file);
        case FileProblemKind::CannotOpen:
            return QStringLiteral("无法打开 %1：").arg(file) + systemReason(problem);
        case FileProblemKind::CannotRead:
            return QStringLiteral("无法读取 %1：").arg(file) + systemReason(problem);
        case FileProblemKind::TooLarge:
            return QStringLiteral("无法打开 %1：文件过大，不是梁文件。").arg(file);
        case FileProblemKind::NotUtf8:
        case FileProblemKind::TooLargeToSave:
        case FileProblemKind::ReadOnlyFile:
        case FileProblemKind::CannotWrite:
            // A save problem may come without a file name, and the prefix then leaves it out.
            // Being in this group, NotUtf8 is worded as a failure to save.
            return (file.isEmpty() ? QStringLiteral("无法保存：") : QStringLiteral("无法保存 %1：").arg(file)) +
                   saveText(problem);
        default:
            break;
    }
    const QString place = problem.line != 0 ? QStringLiteral("，第 %1 行").arg(problem.line) : QString();
    return file + place + QStringLiteral("：") + contentText(problem);
}

// Builds the text from the inside out: the sentence, then the field's caption before it, then file
// and line before both. Without a file the line is left out too, unless the body names it.
QString problemText(const Problem& problem)
{
    QString text = body(problem);
    if (problem.field) {
        text = captionOf(*problem.field) + QStringLiteral("：") + text;
    }
    if (!problem.file.empty()) {
        // A CSV row's lines are in its body.
        const bool lineInBody = problem.kind == ProblemKind::MalformedRow || problem.kind == ProblemKind::FieldCount;
        // Adding the line for the two row kinds as well would state it twice.
        const QString line =
            problem.first_line != 0 && !lineInBody ? QStringLiteral("，第 %1 行").arg(problem.first_line) : QString();
        text = toQString(problem.file) + line + QStringLiteral("：") + text;
    }
    return text;
}

}  // namespace srcbeam::ui
