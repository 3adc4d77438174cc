#include "cli/json_run.h"

#include <ostream>

#include "cli/checked_output.h"
#include "cli/json_output.h"
#include "cli/message_text.h"
#include "cli/record_text.h"

namespace srcbeam::cli {
namespace {

class JsonOutput final : public BatchOutput {
public:
    JsonOutput(std::ostream& out, bool withState) : out_(out), with_state_(withState) {}

    void Header(const std::vector<std::string>& /*names*/) override {}
    void BeginRow(const CsvRecord& /*row*/) override {}

    // The object of the beam with its first line in front.
    void Row(const CsvRecord& row, const BeamRecord& record) override
    {
        const std::string beam = BeamJson(record, with_state_);
        WriteChecked(out_, "{\"line\":" + std::to_string(row.first_line) + "," + beam.substr(1) + "\n");
    }

    void Finish() override { FlushChecked(out_); }

private:
    std::ostream& out_;
    bool with_state_;
};

}  // namespace

std::unique_ptr<BatchOutput> JsonBatchOutput(std::ostream& out, bool withState)
{
    return std::make_unique<JsonOutput>(out, withState);
}

ExitStatus RunSingleJson(const Invocation& invocation, std::ostream& out, std::ostream& err)
{
    const BeamRecord record = RunCase(invocation.beam, RecordDetail::Outcome);
    if (record.problem) {
        throw ProblemError(*record.problem);
    }
    WriteChecked(out, BeamJson(record, invocation.print_state) + '\n');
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
