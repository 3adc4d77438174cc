/*
 * Splits a text into plain and subscript runs by scanning it from left to right. WordLength finds
 * the next word, the word is looked up whole in Symbols, and Append adds the pieces to the runs.
 * Bytes outside words pass through unchanged, except an apostrophe that becomes a prime after a
 * symbol.
 */
#include "sheet/sheet_symbols.h"

#include <algorithm>
#include <array>

namespace srcbeam::sheet {
namespace {

// Symbol, its base letter(s) and its subscript.
struct Symbol {
    std::string_view symbol;
    std::string_view base;
    std::string_view subscript;
};

// Matching is exact and case-sensitive, so "As" and "as" are separate entries. A new symbol with a
// letter WordLength does not accept would never be found.
constexpr std::array Symbols{
    Symbol{"Aaf", "A", "af"}, Symbol{"As", "A", "s"},     Symbol{"At", "A", "t"},      Symbol{"as", "a", "s"},
    Symbol{"fc", "f", "c"},   Symbol{"ftk", "f", "tk"},   Symbol{"fa", "f", "a"},      Symbol{"fy", "f", "y"},
    Symbol{"hs", "h", "s"},   Symbol{"bs", "b", "s"},     Symbol{"tf", "t", "f"},      Symbol{"tw", "t", "w"},
    Symbol{"hw", "h", "w"},   Symbol{"h0", "h", "0"},     Symbol{"l0", "l", "0"},      Symbol{"Ms", "M", "s"},
    Symbol{"Ml", "M", "l"},   Symbol{"Mc", "M", "c"},     Symbol{"Mu", "M", "u"},      Symbol{"Vu", "V", "u"},
    Symbol{"Bs", "B", "s"},   Symbol{"Bl", "B", "l"},     Symbol{"Ic", "I", "c"},      Symbol{"Ia", "I", "a"},
    Symbol{"Ec", "E", "c"},   Symbol{"Es", "E", "s"},     Symbol{"Ea", "E", "a"},      Symbol{"de", "d", "e"},
    Symbol{"kr", "k", "r"},   Symbol{"wmax", "w", "max"}, Symbol{"w_lim", "w", "lim"}, Symbol{"f_lim", "f", "lim"},
    Symbol{"ρte", "ρ", "te"}, Symbol{"σsa", "σ", "sa"},
};

// Letters, digits, '_' and the Greek letters of the symbols make up a word.
std::size_t WordLength(std::string_view text)
{
    // Counts bytes, not characters; 0 means the text does not start with a word.
    std::size_t length = 0;
    while (length < text.size()) {
        // std::isalnum is undefined for negative values, which a plain char can hold for UTF-8
        // bytes.
        const unsigned char c = static_cast<unsigned char>(text[length]);
        if (std::isalnum(c) != 0 || c == '_') {
            ++length;
        } else if (text.substr(length).starts_with("ρ") || text.substr(length).starts_with("σ")) {
            // Both Greek letters take two bytes in UTF-8, so one length serves for either.
            length += std::string_view("ρ").size();
        } else {
            break;
        }
    }
    return length;
}

void Append(std::vector<TextRun>& runs, std::string_view text, bool subscript)
{
    if (text.empty()) {
        return;
    }
    // Joining text of the same kind puts the single bytes of a UTF-8 sequence back together in one
    // run.
    if (!runs.empty() && runs.back().subscript == subscript) {
        runs.back().text += text;
    } else {
        runs.push_back({std::string(text), subscript});
    }
}

}  // namespace

std::vector<TextRun> TypesetRuns(std::string_view text)
{
    std::vector<TextRun> runs;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = WordLength(text.substr(at));
        if (length == 0) {
            // One byte of anything else; a UTF-8 sequence is copied byte by byte.
            Append(runs, text.substr(at, 1), false);
            ++at;
            continue;
        }
        const std::string_view word = text.substr(at, length);
        // Only the whole word counts: "As" becomes A with subscript s, while "Asx" is copied as it
        // is.
        const auto* symbol =
            std::find_if(Symbols.begin(), Symbols.end(), [word](const Symbol& s) { return s.symbol == word; });
        // n' and d' are symbols only with their prime.
        const bool primed = at + length < text.size() && text[at + length] == '\'';
        if (symbol != Symbols.end()) {
            Append(runs, symbol->base, false);
            Append(runs, symbol->subscript, true);
        } else {
            Append(runs, word, false);
        }
        at += length;
        // Here the apostrophe is consumed and replaced: "As'" gives A, subscript s and a plain
        // prime. After any other word it is left for the next pass, which copies it unchanged.
        if (primed && (symbol != Symbols.end() || word == "n" || word == "d" || word == "ρ")) {
            Append(runs, "′", false);
            ++at;
        }
    }
    return runs;
}

}  // namespace srcbeam::sheet
