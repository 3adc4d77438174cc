#include "cli/batch_run.h"

#include <array>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

#include "calc/beam_state.h"
#include "cli/beam_run.h"
#include "cli/csv_reader.h"
#include "cli/csv_writer.h"

namespace srcbeam::cli {
namespace {

constexpr std::array<std::string_view, 5> ResultColumns{"bending", "shear", "crack", "stiffness", "deflection"};

struct HeaderError {
    std::string message;
};

class Batch {
public:
    explicit Batch(std::ostream& out) : writer_(out) {}

    // Returns false to stop reading (only after a header error).
    bool OnRow(std::vector<std::string>& fields, std::size_t line)
    {
        if (!header_read_) {
            header_read_ = true;
            return ReadHeader(fields);
        }
        for (const std::string& field : fields) {
            writer_.Field(field);
        }
        const auto [results, error] = Run(fields, line);
        for (std::size_t i = fields.size(); i < columns_.size(); ++i) {
            writer_.Field("");
        }
        for (const std::string_view column : ResultColumns) {
            writer_.Field(FindResult(results, column));
        }
        writer_.Field(error.value_or(""));
        writer_.EndRow();
        if (error) {
            any_failed_ = true;
        }
        return true;
    }

    [[nodiscard]] bool HeaderRead() const noexcept { return header_read_; }
    [[nodiscard]] bool AnyFailed() const noexcept { return any_failed_; }
    [[nodiscard]] const std::optional<HeaderError>& Error() const noexcept { return header_error_; }

private:
    bool ReadHeader(const std::vector<std::string>& names)
    {
        std::array<bool, KeyCount> seen{};
        for (const std::string& name : names) {
            const auto key = FindKey(name);
            if (!key) {
                header_error_ = HeaderError{"unknown column '" + name + "' in the header"};
                return false;
            }
            if (seen[static_cast<std::size_t>(*key)]) {
                header_error_ = HeaderError{"column '" + name + "' given twice in the header"};
                return false;
            }
            seen[static_cast<std::size_t>(*key)] = true;
            columns_.push_back(*key);
        }
        for (const std::string& name : names) {
            writer_.Field(name);
        }
        for (const std::string_view column : ResultColumns) {
            writer_.Field(column);
        }
        writer_.Field("error");
        writer_.EndRow();
        return true;
    }

    BeamOutcome Run(const std::vector<std::string>& fields, std::size_t line) const
    {
        if (fields.size() != columns_.size()) {
            BeamOutcome outcome;
            outcome.error = "line " + std::to_string(line) + ": " + std::to_string(fields.size()) +
                            " fields where the header has " + std::to_string(columns_.size());
            return outcome;
        }
        BeamInputs inputs;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const bool load = columns_[i] >= Key::ShortTermMoment;
            // An empty load cell counts as a load not given.
            if (!(load && fields[i].empty())) {
                inputs.texts[static_cast<std::size_t>(columns_[i])] = fields[i];
            }
        }
        if (inputs.Has(Key::Concrete) && !ConcretePosition(inputs.Text(Key::Concrete))) {
            BeamOutcome outcome;
            outcome.error =
                "concrete must be C20, C25, C30, C35 or a list position, not '" + inputs.Text(Key::Concrete) + "'";
            return outcome;
        }
        TBeamState state;
        return RunBeam(inputs, state);
    }

    static std::string_view FindResult(const std::vector<std::pair<std::string_view, std::string>>& results,
                                       std::string_view column)
    {
        for (const auto& [name, text] : results) {
            if (name == column) {
                return text;
            }
        }
        return {};
    }

    CsvWriter writer_;
    std::vector<Key> columns_;
    bool header_read_ = false;
    bool any_failed_ = false;
    std::optional<HeaderError> header_error_;
};

}  // namespace

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err)
{
    Batch batch(out);
    try {
        ReadCsv(in, [&batch](std::vector<std::string>& fields, std::size_t line) { return batch.OnRow(fields, line); });
    } catch (const CsvSyntaxError& error) {
        out.flush();
        err << "srcbeam-calc: malformed CSV at " << error.what() << '\n';
        return 1;
    }
    if (batch.Error()) {
        err << "srcbeam-calc: " << batch.Error()->message << " (see --help)\n";
        return 2;
    }
    if (!batch.HeaderRead()) {
        err << "srcbeam-calc: the CSV input has no header row (see --help)\n";
        return 2;
    }
    return batch.AnyFailed() ? 1 : 0;
}

int RunBatch(const std::string& path, std::ostream& out, std::ostream& err)
{
    if (path == "-") {
        return RunBatch(std::cin, out, err);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        err << "srcbeam-calc: cannot open '" << path << "'\n";
        return 2;
    }
    return RunBatch(file, out, err);
}

}  // namespace srcbeam::cli
