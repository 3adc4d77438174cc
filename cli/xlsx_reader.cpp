// Reading the first worksheet of an .xlsx workbook. Debian packages no C or
// C++ reader of .xlsx (freexl reads only the older .xls), so the workbook is
// taken apart with the two libraries an .xlsx is made of: minizip opens the
// zip container and expat parses the XML parts it holds (xl/workbook.xml,
// xl/_rels/workbook.xml.rels, xl/sharedStrings.xml and the worksheet). Each
// cell keeps the text stored for it: a number cell's <v> text is what the
// batch reads, as a CSV field would be, so 700 stays 700 and no number is
// reformatted on the way. Everything read is bounded: a zip bomb or a sheet of
// millions of empty cells ends in an error, never in memory exhausted.
#include "cli/xlsx_reader.h"

#include <dlfcn.h>
#include <expat.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cli/exit_status.h"
#include "cli/message_text.h"
#include "workbook/library_symbol.h"

namespace srcbeam::cli {
namespace {

using workbook::ResolveSymbol;

constexpr const char* ZipLibrary = "libminizip.so.1";
// What one part may unpack to, and what the CSV text of the sheet may grow to:
// far beyond any beam schedule, far below what would exhaust memory.
constexpr std::size_t MaxPartBytes = std::size_t{64} * 1024 * 1024;
constexpr std::size_t MaxCsvBytes = std::size_t{256} * 1024 * 1024;
// Excel's own limits on a sheet.
constexpr std::uint32_t MaxRow = 1048576;
constexpr std::uint32_t MaxColumn = 16384;

// A workbook that cannot be read; the reader adds the file's name.
class WorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The zip library is loaded when a workbook is read, as the Word writer
// loads it, so the package only recommends it.
struct Unzip {
    decltype(&unzOpen64) open = nullptr;
    decltype(&unzLocateFile) locate = nullptr;
    decltype(&unzOpenCurrentFile) openEntry = nullptr;
    decltype(&unzReadCurrentFile) read = nullptr;
    decltype(&unzCloseCurrentFile) closeEntry = nullptr;
    decltype(&unzClose) close = nullptr;
};

// Loaded once, on first use, and kept for the life of the process.
const Unzip* LoadUnzip()
{
    static const Unzip* const loaded = []() -> const Unzip* {
        void* library = dlopen(ZipLibrary, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return nullptr;
        }
        static Unzip unzip;
        const bool complete = ResolveSymbol(library, "unzOpen64", unzip.open) &&
                              ResolveSymbol(library, "unzLocateFile", unzip.locate) &&
                              ResolveSymbol(library, "unzOpenCurrentFile", unzip.openEntry) &&
                              ResolveSymbol(library, "unzReadCurrentFile", unzip.read) &&
                              ResolveSymbol(library, "unzCloseCurrentFile", unzip.closeEntry) &&
                              ResolveSymbol(library, "unzClose", unzip.close);
        return complete ? &unzip : nullptr;
    }();
    return loaded;
}

class Archive {
public:
    Archive(const Unzip& unzip, const std::string& path) : unzip_(unzip), file_(unzip.open(path.c_str()))
    {
        if (file_ == nullptr) {
            throw WorkbookError("it cannot be opened as a zip archive");
        }
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    ~Archive() { (void)unzip_.close(file_); }

    // The part unpacked, or none when the archive has no such part.
    std::optional<std::string> Part(const std::string& name)
    {
        if (unzip_.locate(file_, name.c_str(), 1) != UNZ_OK) {
            return std::nullopt;
        }
        if (unzip_.openEntry(file_) != UNZ_OK) {
            throw WorkbookError(name + " cannot be unpacked");
        }
        std::string data;
        std::array<char, 65536> buffer{};
        int read = 0;
        while ((read = unzip_.read(file_, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
            if (data.size() + static_cast<std::size_t>(read) > MaxPartBytes) {
                (void)unzip_.closeEntry(file_);
                throw WorkbookError(name + " unpacks to more than " + std::to_string(MaxPartBytes >> 20U) + " MiB");
            }
            data.append(buffer.data(), static_cast<std::size_t>(read));
        }
        // Closing checks the part's CRC once it has been read to its end.
        if (unzip_.closeEntry(file_) != UNZ_OK || read < 0) {
            throw WorkbookError(name + " is damaged");
        }
        return data;
    }

private:
    const Unzip& unzip_;
    unzFile file_;
};

// An XML part parsed with namespaces: a name is "URI|local", and the handler
// sees local names. A document type declaration, which no part of a workbook
// has, is refused, so no entity can be declared to blow the text up.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void Start(std::string_view name, const XML_Char** attributes) = 0;
    virtual void End(std::string_view name) = 0;
    virtual void Text(std::string_view text) = 0;
};

std::string_view LocalName(std::string_view name)
{
    const std::size_t bar = name.rfind('|');
    return bar == std::string_view::npos ? name : name.substr(bar + 1);
}

// The attribute by its local name: in no namespace, or with namespaced set,
// in any namespace (r:id is in the relationships namespace, whose URI differs
// between the transitional and the strict form of the format).
std::optional<std::string_view> Attribute(const XML_Char** attributes, std::string_view local, bool namespaced)
{
    for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
        const std::string_view name(attribute[0]);
        const bool hasNamespace = name.find('|') != std::string_view::npos;
        if (hasNamespace == namespaced && LocalName(name) == local) {
            return std::string_view(attribute[1]);
        }
    }
    return std::nullopt;
}

// Runs one handler call; an exception cannot pass through the parser, so it
// is kept and the parser stopped, and ParseXml raises it.
struct ParseContext {
    XmlHandler& handler;
    XML_Parser parser;
    std::exception_ptr failure;

    template <typename Call>
    static void Guarded(void* data, Call call)
    {
        auto& context = *static_cast<ParseContext*>(data);
        if (context.failure) {
            return;
        }
        try {
            call(context.handler);
        } catch (...) {
            context.failure = std::current_exception();
            (void)XML_StopParser(context.parser, XML_FALSE);
        }
    }
};

void ParseXml(const std::string& name, const std::string& document, XmlHandler& handler)
{
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreateNS(nullptr, '|'),
                                                                              XML_ParserFree);
    if (!parser) {
        throw std::bad_alloc();
    }
    ParseContext context{handler, parser.get(), nullptr};
    XML_SetUserData(parser.get(), &context);
    XML_SetElementHandler(
        parser.get(),
        [](void* data, const XML_Char* element, const XML_Char** attributes) {
            ParseContext::Guarded(data, [&](XmlHandler& h) { h.Start(LocalName(element), attributes); });
        },
        [](void* data, const XML_Char* element) {
            ParseContext::Guarded(data, [&](XmlHandler& h) { h.End(LocalName(element)); });
        });
    XML_SetCharacterDataHandler(parser.get(), [](void* data, const XML_Char* text, int length) {
        ParseContext::Guarded(data,
                              [&](XmlHandler& h) { h.Text(std::string_view(text, static_cast<std::size_t>(length))); });
    });
    XML_SetStartDoctypeDeclHandler(
        parser.get(), [](void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
            ParseContext::Guarded(data, [](XmlHandler&) { throw WorkbookError("it declares a document type"); });
        });
    if (XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), XML_TRUE) == XML_STATUS_OK) {
        return;
    }
    const std::string where = " (line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) + ")";
    if (!context.failure) {
        throw WorkbookError(name + " is malformed: " + XML_ErrorString(XML_GetErrorCode(parser.get())) + where);
    }
    try {
        std::rethrow_exception(context.failure);
    } catch (const WorkbookError& error) {
        throw WorkbookError(name + ": " + error.what() + where);
    }
}

// xl/workbook.xml: the relationship of the first sheet.
class FirstSheetId final : public XmlHandler {
public:
    void Start(std::string_view name, const XML_Char** attributes) override
    {
        if (name == "sheet" && !id) {
            id = Attribute(attributes, "id", true);
        }
    }
    void End(std::string_view) override {}
    void Text(std::string_view) override {}
    std::optional<std::string> id;
};

// xl/_rels/workbook.xml.rels: where the relationship points.
class RelationshipTarget final : public XmlHandler {
public:
    explicit RelationshipTarget(std::string id) : id_(std::move(id)) {}
    void Start(std::string_view name, const XML_Char** attributes) override
    {
        if (name == "Relationship" && Attribute(attributes, "Id", false) == id_) {
            target = Attribute(attributes, "Target", false);
        }
    }
    void End(std::string_view) override {}
    void Text(std::string_view) override {}
    std::optional<std::string> target;

private:
    std::string id_;
};

// The text of a string item: its <t> elements, in plain or rich text, without
// the phonetic guides (<rPh>) that ride along with East Asian text.
class StringText {
public:
    void Start(std::string_view name)
    {
        if (name == "rPh") {
            ++phonetic_;
        } else if (name == "t" && phonetic_ == 0) {
            in_text_ = true;
        }
    }
    void End(std::string_view name)
    {
        if (name == "rPh") {
            --phonetic_;
        } else if (name == "t") {
            in_text_ = false;
        }
    }
    void Text(std::string_view text)
    {
        if (in_text_) {
            text_ += text;
        }
    }
    std::string Take() { return std::exchange(text_, {}); }

private:
    std::string text_;
    int phonetic_ = 0;
    bool in_text_ = false;
};

// xl/sharedStrings.xml: the texts that string cells refer to by number.
class SharedStrings final : public XmlHandler {
public:
    void Start(std::string_view name, const XML_Char**) override
    {
        if (name == "si") {
            in_item_ = true;
        } else if (in_item_) {
            text_.Start(name);
        }
    }
    void End(std::string_view name) override
    {
        if (name == "si") {
            in_item_ = false;
            strings.push_back(text_.Take());
        } else if (in_item_) {
            text_.End(name);
        }
    }
    void Text(std::string_view text) override { text_.Text(text); }
    std::vector<std::string> strings;

private:
    StringText text_;
    bool in_item_ = false;
};

struct Cell {
    std::uint32_t row = 0;  // from 1
    std::uint32_t column = 0;
    std::string text;
};

// "B12" as its column and row, from 1; none for anything else.
std::optional<std::pair<std::uint32_t, std::uint32_t>> CellReference(std::string_view reference)
{
    std::uint32_t column = 0;
    std::size_t i = 0;
    for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z'; ++i) {
        column = column * 26 + static_cast<std::uint32_t>(reference[i] - 'A' + 1);
        if (column > MaxColumn) {
            return std::nullopt;
        }
    }
    std::uint32_t row = 0;
    const auto [end, error] = std::from_chars(reference.data() + i, reference.data() + reference.size(), row);
    if (i == 0 || error != std::errc() || end != reference.data() + reference.size() || row == 0 || row > MaxRow) {
        return std::nullopt;
    }
    return std::pair{column, row};
}

// The worksheet's cells, each with its stored text: a shared string's text, an
// inline string's, or the <v> text of any other (number, formula result,
// boolean, error).
class SheetCells final : public XmlHandler {
public:
    explicit SheetCells(const std::vector<std::string>& strings) : strings_(strings) {}

    void Start(std::string_view name, const XML_Char** attributes) override
    {
        if (name == "row") {
            const auto number = Attribute(attributes, "r", false);
            row_ = number ? RowNumber(*number) : row_ + 1;
            column_ = 0;
        } else if (name == "c") {
            StartCell(attributes);
        } else if (name == "v" && in_cell_) {
            in_value_ = true;
        } else if (name == "is" && in_cell_) {
            in_inline_ = true;
        } else if (in_inline_) {
            inline_.Start(name);
        }
    }

    void End(std::string_view name) override
    {
        if (name == "c" && in_cell_) {
            EndCell();
        } else if (name == "v") {
            in_value_ = false;
        } else if (name == "is") {
            in_inline_ = false;
            cell_.text = inline_.Take();
        } else if (in_inline_) {
            inline_.End(name);
        }
    }

    void Text(std::string_view text) override
    {
        if (in_value_) {
            value_ += text;
        } else if (in_inline_) {
            inline_.Text(text);
        }
    }

    std::vector<Cell> cells;

private:
    static std::uint32_t RowNumber(std::string_view text)
    {
        std::uint32_t row = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), row);
        if (error != std::errc() || end != text.data() + text.size() || row == 0 || row > MaxRow) {
            throw WorkbookError("a row number is not one: '" + Abbreviated(text) + "'");
        }
        return row;
    }

    void StartCell(const XML_Char** attributes)
    {
        in_cell_ = true;
        value_.clear();
        type_ = Attribute(attributes, "t", false).value_or("n");
        cell_ = Cell{row_, column_ + 1, {}};
        if (const auto reference = Attribute(attributes, "r", false)) {
            const auto position = CellReference(*reference);
            if (!position || position->second != row_) {
                throw WorkbookError("a cell reference is not one of its row: '" + Abbreviated(*reference) + "'");
            }
            cell_.column = position->first;
        }
        if (row_ == 0 || cell_.column > MaxColumn) {
            throw WorkbookError("a cell lies outside the sheet");
        }
        column_ = cell_.column;
    }

    void EndCell()
    {
        in_cell_ = false;
        if (type_ == "s") {
            std::size_t index = 0;
            const auto [end, error] = std::from_chars(value_.data(), value_.data() + value_.size(), index);
            if (error != std::errc() || end != value_.data() + value_.size() || index >= strings_.size()) {
                throw WorkbookError("a cell refers to shared string '" + Abbreviated(value_) + "', which is not there");
            }
            cell_.text = strings_[index];
        } else if (type_ != "inlineStr") {
            cell_.text = std::move(value_);
        }
        cells.push_back(std::move(cell_));
    }

    const std::vector<std::string>& strings_;
    std::uint32_t row_ = 0;
    std::uint32_t column_ = 0;
    Cell cell_;
    std::string type_;
    std::string value_;
    StringText inline_;
    bool in_cell_ = false;
    bool in_value_ = false;
    bool in_inline_ = false;
};

// A field as the batch's CSV reader takes it back: quoted when it holds a
// delimiter, a quote or a line break.
void AppendField(std::string& csv, std::string_view text)
{
    if (text.find_first_of(",;\"\r\n") == std::string_view::npos) {
        csv += text;
        return;
    }
    csv += '"';
    for (const char c : text) {
        if (c == '"') {
            csv += '"';
        }
        csv += c;
    }
    csv += '"';
}

// One line per row from the first, blank for a row without text, so that a
// line number is the row's number. A sheet shows no end to a row: every row
// with text has the header's fields, more when it has text beyond them.
std::string CsvOf(std::vector<Cell> cells)
{
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return std::pair(a.row, a.column) < std::pair(b.row, b.column);
    });
    std::erase_if(cells, [](const Cell& cell) { return cell.text.empty(); });
    std::string csv;
    if (cells.empty()) {
        return csv;
    }
    std::uint32_t width = 0;
    for (const Cell& cell : cells) {
        if (cell.row == cells.front().row) {
            width = cell.column;
        }
    }
    std::uint32_t row = 1;
    std::uint32_t column = 1;  // of the next field
    const auto endRow = [&] {
        if (column <= width) {
            csv.append(width - column + 1, ',');
        }
    };
    for (const Cell& cell : cells) {
        if (cell.row != row) {
            if (column > 1) {
                endRow();
            }
            csv.append(cell.row - row, '\n');
            row = cell.row;
            column = 1;
        } else if (cell.column < column) {
            throw WorkbookError("two cells in place of " + std::to_string(cell.row) + ":" +
                                std::to_string(cell.column));
        }
        csv.append(cell.column - column + (column > 1 ? 1 : 0), ',');
        column = cell.column + 1;
        AppendField(csv, cell.text);
        if (csv.size() > MaxCsvBytes) {
            throw WorkbookError("its first sheet holds more than " + std::to_string(MaxCsvBytes >> 20U) +
                                " MiB of text");
        }
    }
    endRow();
    csv += '\n';
    return csv;
}

// A relationship target, relative to xl/ or from the archive's root.
std::string PartName(std::string_view target)
{
    if (target.starts_with('/')) {
        return std::string(target.substr(1));
    }
    return "xl/" + std::string(target);
}

std::string Required(Archive& archive, const std::string& name)
{
    std::optional<std::string> part = archive.Part(name);
    if (!part) {
        throw WorkbookError("it has no " + name + ", so it is no .xlsx workbook");
    }
    return std::move(*part);
}

std::string FirstSheetCsv(const Unzip& unzip, const std::string& path)
{
    Archive archive(unzip, path);
    FirstSheetId workbook;
    ParseXml("xl/workbook.xml", Required(archive, "xl/workbook.xml"), workbook);
    if (!workbook.id) {
        throw WorkbookError("xl/workbook.xml names no sheet");
    }
    RelationshipTarget relationship(*workbook.id);
    ParseXml("xl/_rels/workbook.xml.rels", Required(archive, "xl/_rels/workbook.xml.rels"), relationship);
    if (!relationship.target) {
        throw WorkbookError("the first sheet's part is not named in xl/_rels/workbook.xml.rels");
    }
    SharedStrings shared;
    if (const auto strings = archive.Part("xl/sharedStrings.xml")) {
        ParseXml("xl/sharedStrings.xml", *strings, shared);
    }
    const std::string sheetName = PartName(*relationship.target);
    SheetCells sheet(shared.strings);
    ParseXml(sheetName, Required(archive, sheetName), sheet);
    return CsvOf(std::move(sheet.cells));
}

}  // namespace

std::string ReadFirstSheetAsCsv(const std::string& path)
{
    const std::string name = "'" + Abbreviated(path) + "'";
    const Unzip* unzip = LoadUnzip();
    if (unzip == nullptr) {
        throw CommandError(ExitStatus::InputOutput, std::string("reading the workbook ") + name +
                                                        " needs the zip library " + ZipLibrary +
                                                        " (Debian package libminizip1), which is not installed");
    }
    try {
        return FirstSheetCsv(*unzip, path);
    } catch (const WorkbookError& error) {
        throw CommandError(ExitStatus::InputOutput, "cannot read the workbook " + name + ": " + error.what());
    }
}

}  // namespace srcbeam::cli
