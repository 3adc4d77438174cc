/*
 * Lays packed cells out as an .xlsx workbook with libxlsxwriter, which is loaded at run time.
 * WriteSheet takes the library's functions from LoadWriter, lets WriteBook fill a TemporaryBook,
 * reads that file back and gives the bytes to WriteFileAtomically, so a failure before this last
 * step leaves the target path alone. WriteBook walks the cells twice, first for the column widths
 * and then to write them. Trouble with the library or the temporary file is raised as a
 * WorkbookError, which ChineseText words for the user.
 */
#include "workbook/xlsx_book.h"

#include <dlfcn.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

#include "calc/design_checks.h"
#include "filewrite/atomic_write.h"
#include "filewrite/temporary_files.h"
#include "workbook/book_cells.h"
#include "workbook/library_symbol.h"

namespace srcbeam::workbook {
namespace {

// The library's functions as pointers, with their types taken from its header, so calls are
// checked by the compiler without linking to the library. A function added here needs its
// ResolveSymbol line in LoadWriter too, or its pointer stays null.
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
const XlsxWriter& LoadWriter()
{
    // The initialiser runs once, even with several threads. A null result is kept as well, so a
    // library installed later is found only by a new process.
    static const XlsxWriter* const loaded = []() -> const XlsxWriter* {
        // RTLD_NOW makes a library with unresolved functions fail here and not in the middle of a
        // workbook; RTLD_LOCAL keeps its symbols from serving other libraries. The handle is never
        // closed, because the pointers need it loaded.
        void* library = dlopen(WriterLibrary, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return nullptr;
        }
        static XlsxWriter writer;
        // All or nothing: if one function is absent the whole library counts as missing, so
        // callers need not test single pointers.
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
    // Thrown outside the initialiser, so each call reports the missing library without trying to
    // load it again.
    if (loaded == nullptr) {
        throw WorkbookError(WorkbookError::Kind::MissingLibrary, std::string("it needs the library ") + WriterLibrary +
                                                                     " (Debian package " + WriterPackage +
                                                                     "), which is not installed");
    }
    return *loaded;
}

// The library writes a number with 16 significant digits, which do not always
// make the double again; such a cell carries the shortest text that does as
// its note, so the exact number is beside it.
std::optional<std::string> ExactNote(double value)
{
    // The same format as the library's, read back to see whether it gives the same double. 0.1
    // does and needs no note; 0.1 + 0.2 is written as 0.3, another double, so its note is
    // 0.30000000000000004.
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

// The workbook written to a private temporary file by the library, which
// writes only to a name, then moved to its place through the one file writer.
class TemporaryBook {
public:
    TemporaryBook()
    {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
        // The name is made of the process number and the attempt, so a file left under one name or
        // another book in this process only costs a further attempt, up to 100.
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            std::string path =
                (folder / ("srcbeam-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".xlsx")).string();
            // The file is created here, open to its owner alone, before the library is given the
            // name.
            const int fd = filewrite::CreateRemembered(path, 0600);
            if (fd >= 0) {
                ::close(fd);
                path_ = std::move(path);
            } else if (errno != EEXIST) {
                // Only a name already taken is worth another try; for any other error the loop
                // ends and errno goes into the message.
                break;
            }
        }
        if (path_.empty()) {
            throw WorkbookError(WorkbookError::Kind::Failed,
                                std::string("cannot make a temporary file for it: ") + std::strerror(errno));
        }
    }
    // A copy would remove the same file a second time, so there is one owner.
    TemporaryBook(const TemporaryBook&) = delete;
    TemporaryBook& operator=(const TemporaryBook&) = delete;
    ~TemporaryBook()
    {
        std::error_code error;
        // Takes an error code because a destructor must not throw. The file is removed before it
        // is forgotten, so it is not left on disk unremembered in between.
        std::filesystem::remove(path_, error);
        filewrite::Forget(path_);
    }

    [[nodiscard]] const std::string& Path() const noexcept { return path_; }

private:
    std::string path_;
};

// How wide a text shows, in the widths of a digit: an East Asian character
// (a code point from U+1100 on, three or four bytes in UTF-8) takes two.
double ShownWidth(std::string_view text)
{
    // Counts lead bytes only; the bytes that continue a character add nothing. "梁 h" is 2 + 1 + 1
    // = 4.
    double width = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0xE0) {
            width += 2;
        } else if (byte < 0x80 || byte >= 0xC0) {
            width += 1;
        }
    }
    return width;
}

// Each column as wide as its widest caption, key or text, so that a section's
// designation or a caption shows whole; a number in the general format
// shows in about eleven digits. Long texts (an error) are left to overflow.
constexpr double NarrowestColumn = 8;
constexpr double WidestColumn = 40;
constexpr double NumberWidth = 12;

std::vector<double> ColumnWidths(const std::vector<std::string>& header, std::string_view cells)
{
    std::vector<double> widths(header.size(), NarrowestColumn);
    const auto widen = [&widths](std::size_t column, double width) {
        // A row may have more cells than the header has columns; the extra ones set no width.
        if (column < widths.size()) {
            // One digit of room is added before the limits: a text of 10 gives 11, a text of 60 is
            // held at 40, and a short one stays at 8.
            widths[column] = std::min(WidestColumn, std::max(widths[column], width + 1));
        }
    };
    for (std::size_t column = 0; column < header.size(); ++column) {
        widen(column, ShownWidth(CaptionOf(header[column])));
        widen(column, ShownWidth(header[column]));
    }
    std::size_t column = 0;
    // cells is this function's own view, so using it up here leaves the caller's at the first
    // cell.
    while (!cells.empty()) {
        const Cell cell = NextCell(cells);
        if (cell.kind == CellKind::RowEnd) {
            column = 0;
            continue;
        }
        widen(column, cell.kind == CellKind::Number ? NumberWidth : ShownWidth(cell.text));
        ++column;
    }
    return widths;
}

void WriteBook(const XlsxWriter& x, const std::string& file, const std::vector<std::string>& header,
               std::string_view cells)
{
    lxw_workbook* book = x.newBook(file.c_str());
    if (book == nullptr) {
        throw WorkbookError(WorkbookError::Kind::Failed, "the library could not start it");
    }
    lxw_worksheet* sheet = x.addSheet(book, "srcbeam");
    // The formats belong to the book and are freed with it by close, so they must not be used
    // afterwards.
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
        // Undoes the cast made when the cell was packed. With nothing to check there is no format
        // and the text stays plain.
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
    // Errors are noted and not thrown on the spot, because a throw would skip close and leave the
    // book's memory unreleased.
    const auto keep = [&failure](lxw_error error) {
        if (failure == LXW_NO_ERROR) {
            failure = error;
        }
    };
    for (std::size_t column = 0; column < header.size(); ++column) {
        const auto c = static_cast<lxw_col_t>(column);
        // Captions go in row 0 and the keys in row 1, which is why two rows are frozen and the
        // data starts at row 2.
        keep(x.writeString(sheet, 0, c, CaptionOf(header[column]).c_str(), caption));
        keep(x.writeString(sheet, 1, c, header[column].c_str(), caption));
    }
    x.freezePanes(sheet, 2, 0);
    const std::vector<double> widths = ColumnWidths(header, cells);
    // A width that cannot be set harms only the look, so its result is not kept as a failure.
    for (std::size_t column = 0; column < widths.size(); ++column) {
        const auto c = static_cast<lxw_col_t>(column);
        (void)x.setColumn(sheet, c, c, widths[column], nullptr);
    }
    lxw_row_t row = 2;
    lxw_col_t column = 0;
    while (!cells.empty()) {
        const Cell cell = NextCell(cells);
        switch (cell.kind) {
            case CellKind::RowEnd:
                // The continue below belongs to the while loop and passes over ++column; with a
                // break the next row would start in its second column.
                ++row;
                column = 0;
                continue;
            case CellKind::Number:
            case CellKind::Ratio:
                // The format changes only what is shown: a ratio of 0.98765 reads 0.988 while the
                // cell keeps the full number.
                keep(x.writeNumber(sheet, row, column, cell.number, cell.kind == CellKind::Ratio ? ratio : nullptr));
                if (const auto note = ExactNote(cell.number)) {
                    keep(x.writeNote(sheet, row, column, note->c_str()));
                }
                break;
            case CellKind::Verdict:
                // cell.text is a view into the packed bytes with no zero at its end, so it is
                // copied to a string for the library.
                keep(x.writeString(sheet, row, column, std::string(cell.text).c_str(), verdictFormat(cell.number)));
                break;
            case CellKind::Text:
                // An empty text writes nothing, but the column still moves on, so later cells stay
                // under their own headers.
                if (!cell.text.empty()) {
                    keep(x.writeString(sheet, row, column, std::string(cell.text).c_str(), nullptr));
                }
                break;
        }
        ++column;
    }
    // The library puts the file together only on close, so an error here counts like any other. It
    // also frees the book, and so is called even after a failure.
    keep(x.close(book));
    if (failure != LXW_NO_ERROR) {
        throw WorkbookError(WorkbookError::Kind::Failed, x.errorText(failure));
    }
}

}  // namespace

bool WorkbooksBuilt() noexcept
{
    return true;
}

void WriteSheet(const std::string& path, const std::vector<std::string>& header, std::string_view cells)
{
    // Loaded first, so a missing library is reported before a temporary file is made.
    const XlsxWriter& writer = LoadWriter();
    // Its destructor removes the temporary file however this function is left, by return or by
    // exception.
    const TemporaryBook book;
    WriteBook(writer, book.Path(), header, cells);
    std::ifstream written(book.Path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    // A file that could not be opened sets the fail bit without the end-of-file bit, which is the
    // case caught here.
    if (!written && !written.eof()) {
        throw WorkbookError(WorkbookError::Kind::Failed, "the library's file could not be read back");
    }
    filewrite::WriteFileAtomically(path, bytes);
}

std::string ChineseText(const WorkbookError& error)
{
    // What gives the kind and what the message. NotBuilt has no return of its own and falls to the
    // last text.
    switch (error.What()) {
        case WorkbookError::Kind::NotBuilt:
            break;
        case WorkbookError::Kind::MissingLibrary:
            return std::string("无法写入 Excel 工作簿：需要 ") + WriterLibrary + " 库（Debian 软件包 " + WriterPackage +
                   "），但它没有安装。";
        case WorkbookError::Kind::Failed:
            // The detail follows the Chinese lead as it was raised, without translation.
            return std::string("无法写入 Excel 工作簿：") + error.what();
    }
    return "此版本不能写入 Excel 工作簿（.xlsx）。";
}

}  // namespace srcbeam::workbook
