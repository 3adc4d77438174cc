// The batch's results as an .xlsx workbook, written with libxlsxwriter. The
// library is loaded when a workbook is written, as the Word writer loads the
// zip library, so the command needs neither for anything else and the
// package only recommends them.
//
// Rows are formatted on the batch's threads into bytes, as the CSV rows are,
// and the cells come back out of them in input order when the batch is
// finished: each cell is its kind, its number (the double's bytes) and its
// text.
#include "cli/xlsx_output.h"

#include <dlfcn.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "calc/decimal_separator.h"
#include "calc/design_checks.h"
#include "calc/inputs.h"
#include "calc/results.h"
#include "calc/title_block.h"
#include "cli/exit_status.h"
#include "cli/library_symbol.h"
#include "cli/message_text.h"
#include "cli/record_text.h"
#include "filewrite/atomic_write.h"
#include "filewrite/temporary_files.h"

namespace srcbeam::cli {
namespace {

constexpr const char* WriterLibrary = "libxlsxwriter.so.4";

struct XlsxWriter {
    decltype(&workbook_new) newBook = nullptr;
    decltype(&workbook_add_worksheet) addSheet = nullptr;
    decltype(&workbook_add_format) addFormat = nullptr;
    decltype(&format_set_num_format) setNumberFormat = nullptr;
    decltype(&format_set_bold) setBold = nullptr;
    decltype(&format_set_font_color) setFontColour = nullptr;
    decltype(&format_set_bg_color) setBackground = nullptr;
    decltype(&worksheet_write_number) writeNumber = nullptr;
    decltype(&worksheet_write_string) writeString = nullptr;
    decltype(&worksheet_write_comment) writeNote = nullptr;
    decltype(&worksheet_freeze_panes) freezePanes = nullptr;
    decltype(&worksheet_set_column) setColumn = nullptr;
    decltype(&workbook_close) close = nullptr;
    decltype(&lxw_strerror) errorText = nullptr;
};

// Loaded once, on first use, and kept for the life of the process.
const XlsxWriter* LoadWriter()
{
    static const XlsxWriter* const loaded = []() -> const XlsxWriter* {
        void* library = dlopen(WriterLibrary, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return nullptr;
        }
        static XlsxWriter writer;
        const bool complete = ResolveSymbol(library, "workbook_new", writer.newBook) &&
                              ResolveSymbol(library, "workbook_add_worksheet", writer.addSheet) &&
                              ResolveSymbol(library, "workbook_add_format", writer.addFormat) &&
                              ResolveSymbol(library, "format_set_num_format", writer.setNumberFormat) &&
                              ResolveSymbol(library, "format_set_bold", writer.setBold) &&
                              ResolveSymbol(library, "format_set_font_color", writer.setFontColour) &&
                              ResolveSymbol(library, "format_set_bg_color", writer.setBackground) &&
                              ResolveSymbol(library, "worksheet_write_number", writer.writeNumber) &&
                              ResolveSymbol(library, "worksheet_write_string", writer.writeString) &&
                              ResolveSymbol(library, "worksheet_write_comment", writer.writeNote) &&
                              ResolveSymbol(library, "worksheet_freeze_panes", writer.freezePanes) &&
                              ResolveSymbol(library, "worksheet_set_column", writer.setColumn) &&
                              ResolveSymbol(library, "workbook_close", writer.close) &&
                              ResolveSymbol(library, "lxw_strerror", writer.errorText);
        return complete ? &writer : nullptr;
    }();
    return loaded;
}

enum class CellKind : char {
    Text = 't',
    Number = 'n',
    Ratio = 'r',
    Verdict = 'v',  // the number is the Verdict
    RowEnd = 'e',
};

struct Cell {
    CellKind kind = CellKind::Text;
    double number = 0;
    std::string_view text;
};

void AppendCell(std::string& bytes, const Cell& cell)
{
    bytes += static_cast<char>(cell.kind);
    char number[sizeof(double)];
    std::memcpy(number, &cell.number, sizeof number);
    bytes.append(number, sizeof number);
    const auto size = static_cast<std::uint32_t>(cell.text.size());
    char length[sizeof size];
    std::memcpy(length, &size, sizeof size);
    bytes.append(length, sizeof length);
    bytes += cell.text;
}

// The cell at the front of bytes, which it then leaves behind.
Cell NextCell(std::string_view& bytes)
{
    Cell cell;
    cell.kind = static_cast<CellKind>(bytes.front());
    std::memcpy(&cell.number, bytes.data() + 1, sizeof(double));
    std::uint32_t size = 0;
    std::memcpy(&size, bytes.data() + 1 + sizeof(double), sizeof size);
    const std::size_t head = 1 + sizeof(double) + sizeof size;
    cell.text = bytes.substr(head, size);
    bytes.remove_prefix(head + size);
    return cell;
}

// An input's text as a number when it is the shortest form of that number in
// the decimal separator in use (700, 0.25); 700.0 or 7e2 stays text, so the
// cell shows what was typed.
std::optional<double> InputNumber(std::string_view text)
{
    const std::string_view separator = DecimalSeparator();
    std::string plain(text);
    if (separator != ".") {
        if (plain.find('.') != std::string::npos) {
            return std::nullopt;
        }
        if (const std::size_t at = plain.find(separator); at != std::string::npos) {
            plain.replace(at, separator.size(), ".");
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (plain.empty() || error != std::errc() || end != plain.data() + plain.size()) {
        return std::nullopt;
    }
    char shortest[64];
    const auto written = std::to_chars(std::begin(shortest), std::end(shortest), value);
    if (std::string_view(shortest, static_cast<std::size_t>(written.ptr - shortest)) != plain) {
        return std::nullopt;
    }
    return value;
}

// The library writes a number with 16 significant digits, which do not always
// make the double again; such a cell carries the shortest text that does as
// its note, so the exact number is beside it.
std::optional<std::string> ExactNote(double value)
{
    char written[64];
    const int length = std::snprintf(written, sizeof written, "%.16G", value);
    double back = 0;
    std::from_chars(written, written + length, back);
    if (back == value) {
        return std::nullopt;
    }
    char shortest[64];
    const auto end = std::to_chars(std::begin(shortest), std::end(shortest), value).ptr;
    return std::string(shortest, end);
}

bool Finite(double value)
{
    return value - value == 0;
}

// The Chinese caption of a column, from the tables the sheet uses too; empty
// for a column without one (the error columns and the verdict).
std::string CaptionOf(std::string_view name)
{
    const std::size_t first = name.find_first_not_of(" \t");
    const std::size_t last = name.find_last_not_of(" \t");
    std::string key(first == std::string_view::npos ? std::string_view() : name.substr(first, last - first + 1));
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    for (const InputInfo& info : InputTable) {
        if (info.key == key) {
            return std::string(info.caption);
        }
    }
    for (const CheckInputInfo& info : CheckInputTable) {
        if (info.key == key) {
            return std::string(info.caption);
        }
    }
    for (const TitleFieldInfo& info : TitleFieldTable) {
        if (info.key == key) {
            return std::string(info.caption);
        }
    }
    for (const ResultInfo& info : ResultTable) {
        if (info.key == key) {
            return std::string(info.caption);
        }
    }
    // A ratio under its check's caption and the quotient it is.
    for (const CheckInfo& info : CheckTable) {
        if (info.key == key) {
            return std::string(info.caption) + " " + std::string(info.demand_symbol) + "/" +
                   std::string(info.capacity_symbol);
        }
    }
    return {};
}

// Formats rows into the bytes of their cells.
class RowCells : public BatchOutput {
public:
    RowCells(BatchSink sink, std::size_t columns, bool withChecks)
        : sink_(std::move(sink)), columns_(columns), with_checks_(withChecks)
    {
    }

    [[nodiscard]] std::unique_ptr<BatchOutput> ForRows(BatchSink sink) const override
    {
        return std::make_unique<RowCells>(std::move(sink), columns_, with_checks_);
    }

    void Append(std::string_view rows) override { sink_(rows); }

    void Header(const std::vector<std::string_view>& names, bool withChecks) override
    {
        columns_ = names.size();
        with_checks_ = withChecks;
    }

    void BeginRow(const CsvRecord& row) override
    {
        bytes_.clear();
        for (const std::string_view field : row.fields) {
            const std::optional<double> number = InputNumber(field);
            AppendCell(bytes_, {number ? CellKind::Number : CellKind::Text, number.value_or(0), field});
        }
        for (std::size_t i = row.fields.size(); i < columns_; ++i) {
            AppendCell(bytes_, {});
        }
    }

    void Row(const CsvRecord& row, const BeamRecord& record) override
    {
        for (const ResultInfo& info : ResultTable) {
            const std::optional<std::string>& text = record.runs.ResultText(info.result);
            const std::optional<double> number = record.runs.ResultNumber(info.result);
            const bool numeric = text && number && Finite(*number);
            AppendCell(bytes_, {numeric ? CellKind::Number : CellKind::Text, numeric ? *number : 0,
                                text ? std::string_view(*text) : std::string_view()});
        }
        const std::string error = RowErrorText(record, row.first_line, row.last_line);
        AppendCell(bytes_, {CellKind::Text, 0, error});
        AppendCell(bytes_, {CellKind::Text, 0, ErrorKey(record)});
        if (with_checks_) {
            AppendChecks(record);
        }
        AppendCell(bytes_, {CellKind::RowEnd, 0, {}});
        sink_(bytes_);
    }

    void Finish() override {}

private:
    void AppendChecks(const BeamRecord& record)
    {
        for (const CheckInfo& info : CheckTable) {
            const auto line = std::find_if(record.checks.lines.begin(), record.checks.lines.end(),
                                           [&](const CheckLine& l) { return l.check == info.check; });
            if (record.settings && line != record.checks.lines.end() && line->ratio && Finite(*line->ratio)) {
                AppendCell(bytes_, {CellKind::Ratio, *line->ratio, {}});
            } else {
                // A ratio without a value is empty, as in the CSV.
                AppendCell(bytes_, {});
            }
        }
        if (record.settings) {
            const std::string verdict = record.checks.VerdictLine();
            AppendCell(bytes_,
                       {CellKind::Verdict, static_cast<double>(static_cast<int>(record.checks.verdict)), verdict});
        } else {
            AppendCell(bytes_, {});
        }
    }

    BatchSink sink_;
    std::size_t columns_;
    bool with_checks_;
    std::string bytes_;
};

// The workbook written to a private temporary file by the library, which
// writes only to a name, then moved to its place through the one file writer.
class TemporaryBook {
public:
    TemporaryBook()
    {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            std::string path =
                (folder / ("srcbeam-calc-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".xlsx"))
                    .string();
            const int fd = filewrite::CreateRemembered(path, 0600);
            if (fd >= 0) {
                ::close(fd);
                path_ = std::move(path);
            } else if (errno != EEXIST) {
                break;
            }
        }
        if (path_.empty()) {
            throw CommandError(ExitStatus::InputOutput,
                               std::string("cannot make a temporary file for the workbook: ") + std::strerror(errno));
        }
    }
    TemporaryBook(const TemporaryBook&) = delete;
    TemporaryBook& operator=(const TemporaryBook&) = delete;
    ~TemporaryBook()
    {
        std::error_code error;
        std::filesystem::remove(path_, error);
        filewrite::Forget(path_);
    }

    [[nodiscard]] const std::string& Path() const noexcept { return path_; }

private:
    std::string path_;
};

class XlsxOutput final : public BatchOutput {
public:
    explicit XlsxOutput(std::string path)
        : path_(std::move(path)), rows_([this](std::string_view bytes) { cells_ += bytes; }, 0, false)
    {
    }

    [[nodiscard]] std::unique_ptr<BatchOutput> ForRows(BatchSink sink) const override
    {
        return rows_.ForRows(std::move(sink));
    }
    void Append(std::string_view rows) override { cells_ += rows; }
    void Header(const std::vector<std::string_view>& names, bool withChecks) override
    {
        rows_.Header(names, withChecks);
        header_.assign(names.begin(), names.end());
        for (const ResultInfo& info : ResultTable) {
            header_.emplace_back(info.key);
        }
        header_.emplace_back("error");
        header_.emplace_back("error-input");
        if (withChecks) {
            for (const CheckInfo& info : CheckTable) {
                header_.emplace_back(info.key);
            }
            header_.emplace_back("verdict");
        }
    }
    void BeginRow(const CsvRecord& row) override { rows_.BeginRow(row); }
    void Row(const CsvRecord& row, const BeamRecord& record) override { rows_.Row(row, record); }

    void Finish() override
    {
        if (finished_) {
            return;
        }
        finished_ = true;
        const XlsxWriter* writer = LoadWriter();
        if (writer == nullptr) {
            throw CommandError(ExitStatus::InputOutput, "cannot write the workbook '" + Abbreviated(path_) +
                                                            "': it needs the library " + WriterLibrary +
                                                            " (Debian package libxlsxwriter4), which is not installed");
        }
        const TemporaryBook book;
        WriteBook(*writer, book.Path());
        std::ifstream written(book.Path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
        if (!written && !written.eof()) {
            Fail("the library's file could not be read back");
        }
        try {
            filewrite::WriteFileAtomically(path_, bytes);
        } catch (const filewrite::WriteError& error) {
            Fail(error.what());
        }
    }

private:
    [[noreturn]] void Fail(const std::string& reason) const
    {
        throw CommandError(ExitStatus::InputOutput,
                           "cannot write the workbook '" + Abbreviated(path_) + "': " + reason);
    }

    void WriteBook(const XlsxWriter& x, const std::string& file) const
    {
        lxw_workbook* book = x.newBook(file.c_str());
        if (book == nullptr) {
            Fail("the library could not start it");
        }
        lxw_worksheet* sheet = x.addSheet(book, "srcbeam");
        lxw_format* caption = x.addFormat(book);
        x.setBold(caption);
        lxw_format* ratio = x.addFormat(book);
        x.setNumberFormat(ratio, "0.000");
        // Excel's own good, bad and neutral cell styles.
        const auto coloured = [&](lxw_color_t font, lxw_color_t background) {
            lxw_format* format = x.addFormat(book);
            x.setFontColour(format, font);
            x.setBackground(format, background);
            return format;
        };
        lxw_format* satisfied = coloured(0x006100, 0xC6EFCE);
        lxw_format* failed = coloured(0x9C0006, 0xFFC7CE);
        lxw_format* unchecked = coloured(0x9C5700, 0xFFEB9C);
        const auto verdictFormat = [&](double verdict) -> lxw_format* {
            switch (static_cast<Verdict>(static_cast<int>(verdict))) {
                case Verdict::Satisfied:
                    return satisfied;
                case Verdict::NotSatisfied:
                    return failed;
                case Verdict::CannotCheck:
                case Verdict::NotApplicable:
                    return unchecked;
                case Verdict::NothingToCheck:
                    break;
            }
            return nullptr;
        };
        // The first failure (a sheet's row or text limit); the book is closed
        // before it is raised.
        lxw_error failure = LXW_NO_ERROR;
        const auto keep = [&failure](lxw_error error) {
            if (failure == LXW_NO_ERROR) {
                failure = error;
            }
        };
        for (std::size_t column = 0; column < header_.size(); ++column) {
            const auto c = static_cast<lxw_col_t>(column);
            keep(x.writeString(sheet, 0, c, CaptionOf(header_[column]).c_str(), caption));
            keep(x.writeString(sheet, 1, c, header_[column].c_str(), caption));
        }
        x.freezePanes(sheet, 2, 0);
        (void)x.setColumn(sheet, 0, static_cast<lxw_col_t>(std::max<std::size_t>(header_.size(), 1) - 1), 12, nullptr);
        std::string_view bytes = cells_;
        lxw_row_t row = 2;
        lxw_col_t column = 0;
        while (!bytes.empty()) {
            const Cell cell = NextCell(bytes);
            switch (cell.kind) {
                case CellKind::RowEnd:
                    ++row;
                    column = 0;
                    continue;
                case CellKind::Number:
                    keep(x.writeNumber(sheet, row, column, cell.number, nullptr));
                    if (const auto note = ExactNote(cell.number)) {
                        keep(x.writeNote(sheet, row, column, note->c_str()));
                    }
                    break;
                case CellKind::Ratio:
                    keep(x.writeNumber(sheet, row, column, cell.number, ratio));
                    if (const auto note = ExactNote(cell.number)) {
                        keep(x.writeNote(sheet, row, column, note->c_str()));
                    }
                    break;
                case CellKind::Verdict:
                    keep(x.writeString(sheet, row, column, std::string(cell.text).c_str(), verdictFormat(cell.number)));
                    break;
                case CellKind::Text:
                    if (!cell.text.empty()) {
                        keep(x.writeString(sheet, row, column, std::string(cell.text).c_str(), nullptr));
                    }
                    break;
            }
            ++column;
        }
        keep(x.close(book));
        if (failure != LXW_NO_ERROR) {
            Fail(x.errorText(failure));
        }
    }

    std::string path_;
    RowCells rows_;
    std::vector<std::string> header_;
    std::string cells_;
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<BatchOutput> XlsxBatchOutput(const std::string& path)
{
    return std::make_unique<XlsxOutput>(path);
}

}  // namespace srcbeam::cli
