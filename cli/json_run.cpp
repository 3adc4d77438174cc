/*
 * Delivers beam results as JSON, one line per batch row or one object for a single run. Batch rows
 * gather in a buffer that goes to the sink in blocks, and Finish hands on the remainder before any
 * flush. A single run writes and flushes its object first, even for a failed beam, then reports
 * the error on the second stream.
 */
#include "cli/json_run.h"

#include <ostream>

#include "cli/checked_output.h"
#include "cli/json_output.h"
#include "cli/message_text.h"
#include "cli/record_text.h"

namespace srcbeam::cli {
namespace {

// Lines are gathered and handed on a block at a time, as the CSV rows are.
constexpr std::size_t WriteBlockSize = std::size_t{64} * 1024;

class JsonOutput final : public BatchOutput {
public:
    // Flushes out at the end when given.
    JsonOutput(BatchSink sink, std::ostream* out, JsonDetail detail)
        : sink_(std::move(sink)), out_(out), detail_(detail)
    {
    }

    // The new output copies detail_ as it stands, so checks set by Header carry over only if
    // Header ran first. Its null stream means Finish flushes nothing.
    [[nodiscard]] std::unique_ptr<BatchOutput> ForRows(BatchSink sink) const override
    {
        return std::make_unique<JsonOutput>(std::move(sink), nullptr, detail_);
    }

    void Append(std::string_view rows) override
    {
        // The buffered rows precede the appended ones, so they must leave first.
        HandOn();
        sink_(rows);
    }

    void Header(const std::vector<std::string_view>& /*names*/, bool withChecks) override
    {
        detail_.checks = withChecks;
    }
    void BeginRow(const CsvRecord& /*row*/) override {}

    // The object of the beam with its first line in front.
    void Row(const CsvRecord& row, const BeamRecord& record) override
    {
        AppendBeamJson(buffer_, record, detail_, row.first_line);
        buffer_ += '\n';
        // Tested after a whole line is added, so a block may exceed 64 KiB but Row never splits an
        // object.
        if (buffer_.size() >= WriteBlockSize) {
            HandOn();
        }
    }

    void Finish() override
    {
        HandOn();
        if (out_ != nullptr) {
            FlushChecked(*out_);
        }
    }

private:
    void HandOn()
    {
        if (!buffer_.empty()) {
            sink_(buffer_);
            buffer_.clear();
        }
    }

    BatchSink sink_;
    std::ostream* out_;
    JsonDetail detail_;
    std::string buffer_;
};

}  // namespace

std::unique_ptr<BatchOutput> JsonBatchOutput(std::ostream& out, bool withState)
{
    // Both the lambda and the pointer refer to out, which must outlive the returned output.
    return std::make_unique<JsonOutput>([&out](std::string_view bytes) { WriteChecked(out, bytes); }, &out,
                                        JsonDetail{.state = withState});
}

ExitStatus RunSingleJson(const Invocation& invocation, std::ostream& out, std::ostream& err)
{
    const BeamRecord record = RunCase(invocation.beam, RecordDetail::Outcome);
    // Thrown before anything is written, so out holds no partial JSON.
    if (record.problem) {
        throw ProblemError(*record.problem);
    }
    const JsonDetail detail{.state = invocation.print_state,
                            .checks = invocation.check || AnyCheckGiven(invocation.beam.checks)};
    WriteChecked(out, BeamJson(record, detail) + '\n');
    FlushChecked(out);
    if (const auto error = ErrorText(record)) {
        err << EscapeControls(*error) << '\n';
        if (const std::string_view key = ErrorKey(record); !key.empty()) {
            err << "in: " << key << '\n';
        }
        return ExitStatus::BeamFailed;
    }
    return ExitStatus::Success;
}

}  // namespace srcbeam::cli
