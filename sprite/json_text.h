// JSON written for people and loaders alike: indented, and always valid.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

// The JSON text. Names and paths are bytes; bytes that are not UTF-8 are
// written as U+FFFD, so the text is always valid JSON.
std::string jsontext(const nlohmann::ordered_json& value);
