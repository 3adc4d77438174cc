/*
 * Turns typed section designations into entries of the section table, or into an error that
 * suggests some. Text is first normalised, so that spelling variants compare equal, then read into
 * a Reading, which keeps the dimensions found before any unreadable part. FindSection needs a
 * well-formed reading and exactly equal dimensions; otherwise it throws through Refuse, often with
 * sections ranked by their distance from the reading. The functions share no mutable state, and
 * the pointers and references they return lead into the table.
 */
#include "sections/designation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace srcbeam::sections {
namespace {

constexpr std::string_view Times = "×";
constexpr std::size_t SuggestionCount = 3;
constexpr std::size_t QuotedLength = 64;

// What a designation says, read as far as it goes.
struct Reading {
    std::optional<Series> series;  // none for the plain "H"
    bool prefixed = false;         // began with H
    std::vector<double> dims;      // h, b, tw, tf as far as given
    bool wellFormed = false;       // the prefix and exactly four numbers
};

// Upper case, no blanks, one × between the numbers.
std::string Normalised(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // × takes more than one byte in UTF-8, so it is matched as a string and its remaining
        // bytes are skipped: "hn 400×200" becomes "HN400*200".
        if (text.substr(i).starts_with(Times)) {
            out += '*';
            i += Times.size() - 1;
        } else if (c == ' ' || c == '\t') {
            continue;
        } else if (c == 'x' || c == 'X' || c == '*') {
            out += '*';
        } else if (c >= 'a' && c <= 'z') {
            out += static_cast<char>(c - 'a' + 'A');
        } else {
            out += c;
        }
    }
    return out;
}

// Accepts digits with at most one inner point or comma: "12,5" gives digits 125 and scale 10,
// hence 12.5, while "", ".5", "5." and "-5" give none.
std::optional<double> NumberOf(std::string text)
{
    std::replace(text.begin(), text.end(), ',', '.');
    const bool digitsOnly = !text.empty() && std::all_of(text.begin(), text.end(),
                                                         [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    double value = 0.0;
    if (!digitsOnly || text.front() == '.' || text.back() == '.') {
        return std::nullopt;
    }
    // Digits and at most one point, few of them: the digits as an integer
    // and a power of ten are both exact doubles, so their quotient is the
    // correctly rounded value, as the table's own numbers are.
    const auto point = text.find('.');
    if (point != std::string::npos && text.find('.', point + 1) != std::string::npos) {
        return std::nullopt;
    }
    const std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
    // At most fifteen characters keep the integer below 10^15, under the 2^53 up to which a double
    // holds every integer.
    if (text.size() > 15) {
        return std::nullopt;
    }
    std::uint64_t digits = 0;
    for (const char c : text) {
        if (c != '.') {
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        }
    }
    double scale = 1.0;
    for (std::size_t i = 0; i < decimals; ++i) {
        scale *= 10.0;
    }
    value = static_cast<double>(digits) / scale;
    return value;
}

Reading Read(std::string_view text)
{
    Reading reading;
    std::string rest = Normalised(text);
    if (!rest.starts_with('H')) {
        return reading;
    }
    reading.prefixed = true;
    if (rest.size() >= 2) {
        for (std::size_t i = 0; i < SeriesCodes.size(); ++i) {
            if (rest.substr(0, 2) == SeriesCodes[i]) {
                reading.series = static_cast<Series>(i);
            }
        }
    }
    // Without a known code only the H is dropped, so "HZ400" leaves "Z400", which then fails as a
    // number.
    rest.erase(0, reading.series ? 2 : 1);
    std::size_t start = 0;
    bool allNumbers = true;
    // Reads up to five numbers, one more than a designation has, so that a fifth makes the count
    // wrong instead of going unnoticed. Because of the <=, the empty piece after a trailing × is
    // still read, and refused.
    while (start <= rest.size() && reading.dims.size() < DimensionCount + 1) {
        const std::size_t end = std::min(rest.find('*', start), rest.size());
        const auto number = NumberOf(rest.substr(start, end - start));
        if (!number) {
            allNumbers = false;
            break;
        }
        reading.dims.push_back(*number);
        start = end + 1;
    }
    reading.wellFormed = allNumbers && reading.dims.size() == DimensionCount;
    return reading;
}

// Compares as many dimensions as are given, so dims must not hold more than four; FindSection
// passes exactly four.
bool SameDimensions(const SteelSection& section, const std::vector<double>& dims)
{
    return std::equal(dims.begin(), dims.end(), section.mm.begin());
}

// Adds up the absolute logarithms of the ratios, so double and half a dimension are equally far,
// 0.69 each, and 400 against 390 adds about 0.025. Dimensions not given add nothing.
double Distance(const SteelSection& section, const Reading& reading)
{
    double distance = 0.0;
    for (std::size_t i = 0; i < reading.dims.size() && i < DimensionCount; ++i) {
        // The logarithm needs a positive ratio, so a dimension of 0 counts as a flat 1.
        distance += reading.dims[i] > 0.0 ? std::fabs(std::log(reading.dims[i] / section.mm[i])) : 1.0;
    }
    // A section of the series written comes before an equally near one of
    // another series.
    if (reading.series && section.series != *reading.series) {
        distance += 0.05;
    }
    return distance;
}

std::string Quoted(std::string_view text)
{
    // Cut at a character boundary: a long text is quoted by its beginning.
    std::size_t characters = 0;
    std::size_t end = 0;
    while (end < text.size() && characters < QuotedLength) {
        ++end;
        // Continuation bytes (10xxxxxx) stay with the byte before them and do not count as
        // characters.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
            ++end;
        }
        ++characters;
    }
    return "'" + std::string(text.substr(0, end)) + (end < text.size() ? "…" : "") + "'";
}

// Puts the same candidates into both messages; with none, the "nearest" part is left out. It must
// not return, since FindSection ends with a call to it and has no value to give back there.
[[noreturn]] void Refuse(std::string_view text, const std::vector<const SteelSection*>& candidates,
                         std::string_view englishWhy, std::string_view chineseWhy)
{
    std::string english = std::string(englishWhy) + " " + Quoted(text);
    std::string chinese = std::string(chineseWhy) + " " + Quoted(text);
    if (!candidates.empty()) {
        english += "; nearest: ";
        chinese += "，最接近的有：";
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            english += (i == 0 ? "" : ", ") + std::string(candidates[i]->designation);
            chinese += (i == 0 ? "" : "、") + std::string(candidates[i]->designation);
        }
    }
    throw SectionError(english, chinese);
}

}  // namespace

// The whole text must be a code: "HN400" finds none here, whereas Read takes the code from the
// front.
std::optional<Series> FindSeries(std::string_view text)
{
    const std::string code = Normalised(text);
    for (std::size_t i = 0; i < SeriesCodes.size(); ++i) {
        if (code == SeriesCodes[i]) {
            return static_cast<Series>(i);
        }
    }
    return std::nullopt;
}

// An empty or blank filter matches every designation, because an empty string is found in any
// text.
bool DesignationMatches(std::string_view designation, std::string_view filter)
{
    return Normalised(designation).find(Normalised(filter)) != std::string::npos;
}

// If no dimension could be read, the distances are only 0 or 0.05, so the table's order decides,
// with a written series first.
std::vector<const SteelSection*> NearestSections(std::string_view text, std::size_t count)
{
    const Reading reading = Read(text);
    std::vector<std::pair<double, const SteelSection*>> ranked;
    for (const SteelSection& section : SectionTable()) {
        ranked.emplace_back(Distance(section, reading), &section);
    }
    // Stable: equally near sections keep the table's order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    std::vector<const SteelSection*> nearest;
    for (std::size_t i = 0; i < ranked.size() && i < count; ++i) {
        nearest.push_back(ranked[i].second);
    }
    return nearest;
}

const SteelSection& FindSection(std::string_view text)
{
    const Reading reading = Read(text);
    if (!reading.wellFormed) {
        // Without an H and four numbers the dimensions given are no guide.
        Refuse(text, reading.prefixed ? NearestSections(text, SuggestionCount) : std::vector<const SteelSection*>{},
               "a section is written like HN400×200×8×13, not", "型钢截面应写作 HN400×200×8×13 的形式，而不是");
    }
    std::vector<const SteelSection*> matches;
    for (const SteelSection& section : SectionTable()) {
        // A plain H leaves the series open, so sections of different series with the same four
        // numbers would all match.
        if ((!reading.series || section.series == *reading.series) && SameDimensions(section, reading.dims)) {
            matches.push_back(&section);
        }
    }
    if (matches.size() == 1) {
        return *matches.front();
    }
    // Lists all the matches, not just SuggestionCount of them, since each one fits the numbers
    // typed.
    if (matches.size() > 1) {
        Refuse(text, matches, "give the series code (HW, HM, HN or HT) of", "请写明型钢系列代号（HW、HM、HN 或 HT）：");
    }
    Refuse(text, NearestSections(text, SuggestionCount), "no GB/T 11263-2017 section",
           "GB/T 11263-2017 中没有型钢截面");
}

}  // namespace srcbeam::sections
