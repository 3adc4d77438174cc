/*
 * Renders a study's table as tab-separated text by giving the shared table code a RowWriter that
 * gathers fields and row ends in one string.
 */
#include "ui/tab_separated_text.h"

#include "table/row_writer.h"
#include "table/study_table.h"

namespace srcbeam::ui {
namespace {

class TabSeparatedWriter final : public table::RowWriter {
public:
    void Field(std::string_view text) override
    {
        // The flag, not the length of the text, decides on the tab, so an empty first field still
        // counts: "" and "a" give a tab and then "a".
        if (rowStarted_) {
            text_ += '\t';
        }
        rowStarted_ = true;
        for (const char c : text) {
            text_ += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
        }
    }

    void EndRow() override
    {
        text_ += "\r\n";
        rowStarted_ = false;
    }

    [[nodiscard]] const std::string& text() const { return text_; }

private:
    std::string text_;
    bool rowStarted_ = false;
};

}  // namespace

QString tabSeparatedStudyTable(const study::Study& study)
{
    TabSeparatedWriter writer;
    (void)table::WriteStudyTable(study, writer);
    return QString::fromStdString(writer.text());
}

}  // namespace srcbeam::ui
