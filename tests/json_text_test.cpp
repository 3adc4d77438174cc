// JSON strings are written straight into the output; the bytes must be
// those of the JSON library's dump, which the JSON output used before, for
// every kind of text, the awkward ones above all.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "cli/json_output.h"

namespace srcbeam {
namespace {

std::string LibraryDump(const std::string& text)
{
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Written(const std::string& text)
{
    std::string out = "prefix";
    cli::AppendJsonText(out, text);
    return out.substr(6);
}

TEST(JsonText, SameBytesAsTheLibraryForAwkwardTexts)
{
    const std::string texts[] = {
        "",
        "plain-key",
        "346.841031438012",
        "say \"C20\"",
        R"(back\slash\)",
        "tab\tnew\nline\rreturn",
        std::string("nul\0byte", 8),
        "\x01\x1f\x7f",
        "\b\f",
        "单位 kN·m，混凝土强度等级",
        "emoji \xF0\x9F\x98\x80 end",
        "stray \xFF byte",
        "lone continuation \x80\x80",
        "truncated \xE4\xB8",
        "truncated at end \xE4",
        "overlong \xC0\xAF slash",
        "surrogate \xED\xA0\x80 half",
        "beyond U+10FFFF \xF4\x90\x80\x80",
        "mixed \"\xE4\xB8\xAD\\\n\xFF\"",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(Written(text), LibraryDump(text));
    }
}

TEST(JsonText, SameBytesAsTheLibraryForRandomBytes)
{
    std::mt19937 random(20261216);
    // Bytes drawn mostly from the ones that matter: ASCII specials, UTF-8
    // lead and continuation bytes, and bytes that never occur in UTF-8.
    const std::string alphabet = std::string("a\"\\\n\x01\x7f\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x80\xFF\xC0\xED\xA0") + '\0';
    for (int i = 0; i < 5000; ++i) {
        std::string text;
        const int length = static_cast<int>(random() % 12);
        for (int j = 0; j < length; ++j) {
            text += alphabet[random() % alphabet.size()];
        }
        ASSERT_EQ(Written(text), LibraryDump(text)) << testing::PrintToString(text);
    }
}

}  // namespace
}  // namespace srcbeam
