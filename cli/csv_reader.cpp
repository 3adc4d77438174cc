#include "cli/csv_reader.h"

#include <csv.h>

#include <istream>
#include <memory>

namespace srcbeam::cli {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Field texts go to the calculation unchanged, so libcsv must not trim the
// blanks and tabs around unquoted fields, as it does by default.
int NeverSpace(unsigned char /*c*/)
{
    return 0;
}

struct ParseContext {
    const CsvRowHandler* handler;
    std::vector<std::string> fields;
    std::size_t line = 0;
    bool stopped = false;
};

void OnField(void* text, std::size_t length, void* data)
{
    auto* context = static_cast<ParseContext*>(data);
    context->fields.emplace_back(static_cast<const char*>(text), length);
}

void OnRowEnd(int /*terminator*/, void* data)
{
    auto* context = static_cast<ParseContext*>(data);
    if (!context->stopped && !(*context->handler)(context->fields, context->line)) {
        context->stopped = true;
    }
    context->fields.clear();
}

struct ParserDeleter {
    void operator()(csv_parser* parser) const
    {
        csv_free(parser);
        delete parser;
    }
};

}  // namespace

CsvSyntaxError::CsvSyntaxError(std::size_t line, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason), line_(line)
{
}

void ReadCsv(std::istream& in, const CsvRowHandler& handler)
{
    std::unique_ptr<csv_parser, ParserDeleter> parser(new csv_parser{});
    if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) {
        throw std::bad_alloc();
    }
    csv_set_space_func(parser.get(), NeverSpace);

    ParseContext context{&handler, {}, 0, false};
    std::string line;
    // Fed one line at a time, so that a syntax error and each row can be
    // given the number of the line they occur on.
    while (!context.stopped && std::getline(in, line)) {
        ++context.line;
        if (context.line == 1 && line.starts_with(ByteOrderMark)) {
            line.erase(0, ByteOrderMark.size());
        }
        if (!in.eof()) {
            line += '\n';
        }
        if (csv_parse(parser.get(), line.data(), line.size(), OnField, OnRowEnd, &context) != line.size()) {
            throw CsvSyntaxError(context.line, csv_strerror(csv_error(parser.get())));
        }
    }
    if (!context.stopped && csv_fini(parser.get(), OnField, OnRowEnd, &context) != 0) {
        throw CsvSyntaxError(context.line, "unterminated quoted field");
    }
}

}  // namespace srcbeam::cli
