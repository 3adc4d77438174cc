#pragma once
// What the page's entry points share in reading and writing their JSON.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace srcbeam::web {

// Texts from the page are valid UTF-8; a quoted byte of a file might not be,
// and is shown replaced rather than ending the call.
[[nodiscard]] std::string Dump(const nlohmann::json& value);

// The member's text, or an empty text when it is missing or not a string.
[[nodiscard]] std::string Text(const nlohmann::json& object, std::string_view key);

// The text without the blanks and tabs around it.
[[nodiscard]] std::string Trimmed(std::string_view text);

}  // namespace srcbeam::web
