// Reading a beam file. The file is read through the JSON library's event
// interface rather than into a document, because only the events say where in
// the file a key or value stands: an unknown key or a value of the wrong type
// is reported with its line, which a document has forgotten.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "beamfile/beam_file.h"
#include "beamfile/sections.h"
#include "calc/decimal_separator.h"

namespace srcbeam::beamfile {
namespace {

using Json = nlohmann::json;

// Walks the text for the parser and leaves behind how far it has read.
class TrackingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackingIterator(const char* position, const char** reached) : position_(position), reached_(reached) {}
    reference operator*() const { return *position_; }
    TrackingIterator& operator++()
    {
        *reached_ = ++position_;
        return *this;
    }
    TrackingIterator operator++(int)
    {
        TrackingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const TrackingIterator& other) const { return position_ == other.position_; }

private:
    const char* position_;
    const char** reached_;
};

// The first problem found of each kind. The kinds are reported in this order,
// so a file of another kind is called that rather than a list of its keys.
struct Problems {
    std::optional<BeamFileProblem> format;
    std::optional<BeamFileProblem> version;
    std::optional<BeamFileProblem> other;

    static void Add(std::optional<BeamFileProblem>& slot, BeamFileProblem problem)
    {
        if (!slot) {
            slot = std::move(problem);
        }
    }
};

// Follows the parser's events with a stack of the objects and arrays entered.
class BeamFileEvents : public nlohmann::json_sax<Json> {
public:
    BeamFileEvents(std::string_view content, std::string_view fileName, const char** reached)
        : content_(content), fileName_(fileName), reached_(reached)
    {
    }

    bool null() override { return Value(FoundValue::Null); }
    bool boolean(bool value) override { return Value(value ? FoundValue::True : FoundValue::False); }
    bool number_integer(number_integer_t value) override { return Number(std::to_string(value), std::nullopt); }
    bool number_unsigned(number_unsigned_t value) override { return Number(std::to_string(value), value); }
    bool number_float(number_float_t /*value*/, const string_t& text) override { return Number(text, std::nullopt); }
    bool string(string_t& value) override { return Text(std::move(value)); }
    bool binary(binary_t& /*value*/) override { return Value(FoundValue::Binary); }

    bool start_object(std::size_t /*elements*/) override
    {
        if (stack_.empty()) {
            stack_.push_back(Level::Top);
            return true;
        }
        if (stack_.back() == Level::Top) {
            if (const Section* section = SectionNamed(key_)) {
                stack_.push_back(Level::Section);
                section_ = section;
                return true;
            }
        }
        WrongType(FoundValue::Object);
        stack_.push_back(Level::Ignored);
        return true;
    }

    bool end_object() override
    {
        if (stack_.back() == Level::Top) {
            CheckRequiredKeys();
        }
        stack_.pop_back();
        return true;
    }

    bool start_array(std::size_t /*elements*/) override
    {
        if (stack_.empty()) {
            NotAnObject();
        } else {
            WrongType(FoundValue::List);
        }
        stack_.push_back(Level::Ignored);
        return true;
    }

    bool end_array() override
    {
        stack_.pop_back();
        return true;
    }

    bool key(string_t& name) override
    {
        key_ = name;
        if (stack_.back() == Level::Top) {
            if (!seenTop_.insert(name).second) {
                AddOther(KeyProblem(FileProblemKind::RepeatedKey, {}));
            } else if (!IsTopKey(name)) {
                AddOther(KeyProblem(FileProblemKind::UnknownKey, {}));
            }
        } else if (stack_.back() == Level::Section) {
            if (!seenInSection_.insert(std::string(section_->name) + "\n" + name).second) {
                AddOther(KeyProblem(FileProblemKind::RepeatedKey, section_->name));
            } else if (!section_->set(scratch_, name, std::string())) {
                AddOther(KeyProblem(FileProblemKind::UnknownKey, section_->name));
            }
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string& /*last_token*/,
                     const nlohmann::detail::exception& error) override
    {
        BeamFileProblem problem = Make(FileProblemKind::NotJson);
        problem.reason = Explanation(error.what());
        syntax_ = At(position, std::move(problem));
        return false;
    }

    // The file read, or the first problem reported.
    [[nodiscard]] BeamFile Result() &&
    {
        for (const auto* problem : {&syntax_, &problems_.format, &problems_.version, &problems_.other}) {
            if (*problem) {
                throw BeamFileError(**problem);
            }
        }
        return std::move(file_);
    }

private:
    enum class Level { Top, Section, Ignored };

    static const Section* SectionNamed(std::string_view name)
    {
        for (const Section& section : Sections) {
            if (section.name == name) {
                return &section;
            }
        }
        return nullptr;
    }

    static bool IsTopKey(std::string_view name)
    {
        return name == "format" || name == "version" || name == "decimal-separator" || SectionNamed(name);
    }

    bool Text(std::string value)
    {
        if (stack_.empty()) {
            return NotAnObject();
        }
        if (stack_.back() == Level::Section) {
            if (section_->set(file_, key_, std::move(value))) {
                file_.lines[std::string(section_->name) + "/" + key_] = LineAt(Reached());
            }
        } else if (stack_.back() == Level::Top) {
            if (key_ == "format") {
                formatSeen_ = true;
                if (value != FormatName) {
                    Problems::Add(problems_.format, Here(Make(FileProblemKind::OtherFormat, value)));
                }
            } else if (key_ == "decimal-separator") {
                separatorSeen_ = true;
                if (value.empty() || Utf8CharacterLength(value) != value.size()) {
                    AddOther(Make(FileProblemKind::SeparatorNotOneCharacter, value));
                } else if (IsPartOfANumber(value)) {
                    // As with --decimal-separator: "6.8" typed with "8" as the
                    // separator would be read as 68.
                    AddOther(Make(FileProblemKind::SeparatorAmbiguous, value));
                } else {
                    file_.decimalSeparator = std::move(value);
                }
            } else {
                WrongType(FoundValue::Text);
            }
        }
        return true;
    }

    bool Number(const std::string& text, std::optional<number_unsigned_t> whole)
    {
        if (stack_.empty()) {
            return NotAnObject();
        }
        if (stack_.back() == Level::Top && key_ == "version") {
            versionSeen_ = true;
            if (!whole || *whole == 0) {
                Problems::Add(problems_.version, Here(Make(FileProblemKind::VersionNotWhole, text)));
            } else if (*whole > FormatVersion) {
                Problems::Add(problems_.version, Here(Make(FileProblemKind::NewerVersion, text)));
            }
            return true;
        }
        return Value(FoundValue::Number, text);
    }

    bool Value(FoundValue found, const std::string& number = {})
    {
        if (stack_.empty()) {
            return NotAnObject();
        }
        WrongType(found, number);
        return true;
    }

    // A value where another kind belongs. Inside a section every value is a
    // text in quotes: the number 600 would lose what was typed (600.0, 6e2).
    void WrongType(FoundValue found, const std::string& number = {})
    {
        if (stack_.back() == Level::Ignored) {
            return;
        }
        BeamFileProblem problem = KeyProblem(FileProblemKind::WrongType, {});
        problem.foundValue = found;
        problem.found = number;
        if (stack_.back() == Level::Section) {
            problem.section = section_->name;
            AddOther(std::move(problem));
            return;
        }
        if (!IsTopKey(key_)) {
            return;  // already reported as an unknown key
        }
        if (key_ == "version") {
            problem.expected = ExpectedValue::WholeNumber;
        } else if (SectionNamed(key_)) {
            problem.expected = ExpectedValue::ObjectOfTexts;
        }
        if (key_ == "format") {
            formatSeen_ = true;
            Problems::Add(problems_.format, Here(std::move(problem)));
        } else if (key_ == "version") {
            versionSeen_ = true;
            Problems::Add(problems_.version, Here(std::move(problem)));
        } else {
            AddOther(std::move(problem));
        }
    }

    bool NotAnObject()
    {
        Problems::Add(problems_.format, Here(Make(FileProblemKind::NotAnObject)));
        return true;
    }

    void CheckRequiredKeys()
    {
        if (!formatSeen_) {
            Problems::Add(problems_.format, Here(Make(FileProblemKind::FormatMissing)));
        }
        if (!versionSeen_) {
            Problems::Add(problems_.version, Here(Make(FileProblemKind::VersionMissing)));
        }
        if (!separatorSeen_) {
            AddOther(Make(FileProblemKind::SeparatorMissing));
        }
    }

    // Only the first problem of a kind is reported: a file of a million
    // unknown keys costs no million messages.
    void AddOther(BeamFileProblem problem)
    {
        if (!problems_.other) {
            problems_.other = Here(std::move(problem));
        }
    }

    [[nodiscard]] BeamFileProblem Make(FileProblemKind kind, std::string found = {}) const
    {
        BeamFileProblem problem;
        problem.kind = kind;
        problem.file = fileName_;
        problem.found = std::move(found);
        return problem;
    }

    // A problem with the key just read, in the section given or at the top.
    [[nodiscard]] BeamFileProblem KeyProblem(FileProblemKind kind, std::string_view section) const
    {
        BeamFileProblem problem = Make(kind);
        problem.section = section;
        problem.key = key_;
        return problem;
    }

    [[nodiscard]] std::size_t Reached() const { return static_cast<std::size_t>(*reached_ - content_.data()); }

    // The message for the place the parser has reached: the line of the last
    // character it has taken before its one character of look-ahead.
    BeamFileProblem Here(BeamFileProblem problem) { return At(Reached(), std::move(problem)); }

    BeamFileProblem At(std::size_t position, BeamFileProblem problem)
    {
        problem.line = LineAt(position);
        return problem;
    }

    // Lines are counted on from the place asked about last, which only moves
    // forward as the parser reads: reading stays linear in the file's length
    // however many keys are reported or remembered.
    std::size_t LineAt(std::size_t position)
    {
        const std::size_t end = std::min(position > 0 ? position - 1 : 0, content_.size());
        if (end < counted_) {
            counted_ = 0;
            line_ = 1;
        }
        line_ += static_cast<std::size_t>(std::count(content_.begin() + static_cast<std::ptrdiff_t>(counted_),
                                                     content_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
        counted_ = end;
        return line_;
    }

    // The library's message without its prefix and position, which the
    // line given in front replaces. It quotes what it last read, which may
    // be the very byte that is not UTF-8; such bytes are written as \xNN so
    // the message itself stays text.
    static std::string Explanation(std::string_view what)
    {
        // "[json.exception.out_of_range.406] number overflow ...": the
        // library's name for the error is no reason.
        if (what.starts_with("[json.exception.")) {
            what.remove_prefix(std::min(what.find("] ") + 2, what.size()));
        }
        const auto column = what.find("column ");
        const auto colon = what.find(": ", column == std::string_view::npos ? 0 : column);
        if (colon != std::string_view::npos) {
            what.remove_prefix(colon + 2);
        }
        std::string explanation;
        while (!what.empty()) {
            const std::size_t length = Utf8CharacterLength(what);
            if (length == 0) {
                constexpr std::string_view Hex = "0123456789ABCDEF";
                const auto byte = static_cast<unsigned char>(what.front());
                explanation += "\\x";
                explanation += Hex[byte >> 4U];
                explanation += Hex[byte & 0xFU];
                what.remove_prefix(1);
            } else {
                explanation += what.substr(0, length);
                what.remove_prefix(length);
            }
        }
        return explanation;
    }

    std::string_view content_;
    std::string_view fileName_;
    const char** reached_;
    std::vector<Level> stack_;
    std::string key_;
    const Section* section_ = nullptr;
    std::set<std::string> seenTop_;
    std::set<std::string> seenInSection_;
    BeamFile scratch_;  // takes the trial stores that test whether a key is known
    BeamFile file_;
    std::optional<BeamFileProblem> syntax_;
    Problems problems_;
    std::size_t counted_ = 0;  // the line counter has counted the bytes before this
    std::size_t line_ = 1;
    bool formatSeen_ = false;
    bool versionSeen_ = false;
    bool separatorSeen_ = false;
};

}  // namespace

BeamFile ParseBeamFile(std::string_view content, std::string_view fileName)
{
    if (content.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        BeamFileProblem problem;
        problem.kind = FileProblemKind::Empty;
        problem.file = fileName;
        throw BeamFileError(std::move(problem));
    }
    const char* reached = content.data();
    BeamFileEvents events(content, fileName, &reached);
    Json::sax_parse(TrackingIterator(content.data(), &reached),
                    TrackingIterator(content.data() + content.size(), &reached), &events);
    return std::move(events).Result();
}

}  // namespace srcbeam::beamfile
