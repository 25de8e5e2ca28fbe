/*
 * Serialises a value with two-space indents, keys in insertion order, non-ASCII characters
 * unescaped.
 */
#include "sprite/json_text.h"

std::string jsontext(const nlohmann::ordered_json& value) {
  return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
