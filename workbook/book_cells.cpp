/*
 * Packs the cells of a results sheet into one string of bytes, reads them back, and settles
 * whether a field is a number or text. AppendCell and NextCell are a pair and must agree on the
 * layout: kind, number, length of text, text. Numbers are copied in the machine's own byte order,
 * so the bytes are for use within the program and not for a file. CaptionOf finds a column's
 * caption by its key.
 */
#include "workbook/book_cells.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <system_error>

#include "calc/decimal_separator.h"
#include "calc/design_checks.h"
#include "calc/inputs.h"
#include "calc/results.h"
#include "calc/title_block.h"
#include "sections/section_inputs.h"

namespace srcbeam::workbook {

void AppendCell(std::string& bytes, const Cell& cell)
{
    // With an 8-byte double the text "700" makes a cell of 1 + 8 + 4 + 3 = 16 bytes.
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

Cell NextCell(std::string_view& bytes)
{
    Cell cell;
    // bytes must not be empty and must start at a cell, so callers test for the end first.
    cell.kind = static_cast<CellKind>(bytes.front());
    // Copied byte by byte, since the number follows a single byte and need not be aligned for a
    // double.
    std::memcpy(&cell.number, bytes.data() + 1, sizeof(double));
    std::uint32_t size = 0;
    std::memcpy(&size, bytes.data() + 1 + sizeof(double), sizeof size);
    const std::size_t head = 1 + sizeof(double) + sizeof size;
    // A view into the packed bytes and not a copy: the cell must not outlive them.
    cell.text = bytes.substr(head, size);
    bytes.remove_prefix(head + size);
    return cell;
}

std::optional<double> InputNumber(std::string_view text)
{
    const std::string_view separator = DecimalSeparator();
    std::string plain(text);
    // With a decimal comma "0,25" is read as "0.25", while a typed "0.25" stays text. Only the
    // first comma is replaced, so "1,2,3" fails below.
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
    // The whole text must be used up: "700 mm" stops at the blank and is no number.
    if (plain.empty() || error != std::errc() || end != plain.data() + plain.size()) {
        return std::nullopt;
    }
    char shortest[64];
    const auto written = std::to_chars(std::begin(shortest), std::end(shortest), value);
    // Compared as text: "700.0" reads as 700, is written back as "700", and so does not match.
    if (std::string_view(shortest, static_cast<std::size_t>(written.ptr - shortest)) != plain) {
        return std::nullopt;
    }
    return value;
}

Cell NumberCell(std::string_view text, double value, CellKind kind)
{
    // Infinity and NaN have no cell of their own: their text stands.
    if (value - value != 0) {
        // value - value is 0 for a finite number but NaN for infinity and NaN, and NaN differs
        // from 0.
        return {CellKind::Text, 0, text};
    }
    return {kind, value, text};
}

std::string CaptionOf(std::string_view name)
{
    const std::size_t first = name.find_first_not_of(" \t");
    const std::size_t last = name.find_last_not_of(" \t");
    std::string key(first == std::string_view::npos ? std::string_view() : name.substr(first, last - first + 1));
    // Only ASCII letters are changed, whatever the locale, so the bytes of UTF-8 characters stay
    // whole.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    // The tables are searched in turn and the first match wins.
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
    // The columns of the study and the design search, under the design
    // window's captions.
    if (key == sections::SectionKey) {
        return "型钢截面";
    }
    if (key == "cost") {
        return "材料造价 (元/m)";
    }
    if (key == "steel-mass") {
        return "用钢量 (kg/m)";
    }
    return {};
}

}  // namespace srcbeam::workbook
