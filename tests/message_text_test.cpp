/*
 * Checks how field text is made fit for a message: control characters and bytes that are not UTF-8
 * become visible escapes, and long text is cut after 64 characters with its full length noted. The
 * last test applies the same cut to a field quoted inside an error message.
 */
#include "cli/message_text.h"

#include <gtest/gtest.h>

namespace srcbeam::cli {
namespace {

TEST(EscapeControls, OneFieldIsOneLine)
{
    // A backslash is doubled so that a typed backslash and n cannot be confused with an escaped
    // newline. The literal before "2J" is split because a hex escape would otherwise take in the
    // 2.
    const std::pair<std::string, std::string> cases[] = {
        {"Q235", "Q235"},
        {"Q235\nbending=9999", "Q235\\nbending=9999"},
        {"a\r\tb", "a\\r\\tb"},
        {"\x1b[31m", "\\x1b[31m"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7f", "\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"中和轴不通过型钢", "中和轴不通过型钢"},
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},            // C1 control sequence introducer
        {"\xff\xfe", "\\xff\\xfe"},  // not UTF-8
        {"\xe4\xb8", "\\xe4\\xb8"},  // a character cut short
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(EscapeControls(text), escaped);
    }
}

TEST(Abbreviated, KeepsSixtyFourCharacters)
{
    const std::string sixty_four(64, 'x');
    EXPECT_EQ(Abbreviated(sixty_four), sixty_four);
    EXPECT_EQ(Abbreviated(sixty_four + "y"), sixty_four + "\u2026 (65 characters)");
    // Characters, not bytes: a Chinese text is never cut inside a character.
    std::string chinese;
    for (int i = 0; i < 40; ++i) {
        chinese += "型钢";
    }
    // Each of these characters takes three bytes in UTF-8, so 64 of them are 192 bytes.
    const std::string first_64 = chinese.substr(0, 64 * 3);
    EXPECT_EQ(Abbreviated(chinese), first_64 + "\u2026 (80 characters)");
    EXPECT_EQ(Abbreviated(first_64), first_64);
    EXPECT_EQ(Abbreviated(first_64 + "x"), first_64 + "\u2026 (65 characters)");
}

TEST(ReadableError, AbbreviatesOnlyTheQuotedFieldText)
{
    const std::string text(100, '1');
    EXPECT_EQ(ReadableError("'" + text + "' is not a valid floating point value.", text),
              "'" + text.substr(0, 64) + "\u2026 (100 characters)' is not a valid floating point value.");
    // A message that does not quote the field comes back unchanged.
    EXPECT_EQ(ReadableError("Floating point overflow.", text), "Floating point overflow.");
    EXPECT_EQ(ReadableError("'' is not a valid floating point value.", ""), "'' is not a valid floating point value.");
}

}  // namespace
}  // namespace srcbeam::cli
