/*
 * Serialises replies and reads text members leniently, so a missing or mistyped member turns into
 * an empty text.
 */
#include "web/json_fields.h"

namespace srcbeam::web {

std::string Dump(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Text(const nlohmann::json& object, std::string_view key)
{
    const auto found = object.find(std::string(key));
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // For "  a b " the first kept index is 2 and the last 4, leaving 3 characters.
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

}  // namespace srcbeam::web
