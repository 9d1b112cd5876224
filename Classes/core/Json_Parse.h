#pragma once
// The one way outside JSON (web replies, Java answers) is read: comments off,
// and a body the reader throws on (nesting deeper than its limit) is refused
// like any other bad body instead of ending the process.
#include <json/json.h>

#include <cstddef>

// root holds the parsed value on true; it is reset first either way.
bool Json_Parse(const char* data, size_t size, Json::Value& root);
