/*
 * Parses one body with a new reader per call and turns both a failed parse and a thrown
 * Json::Exception into false.
 */
#include "Json_Parse.h"

#include <memory>
#include <string>

#include "engine/Log.h"

bool Json_Parse(const char* data, size_t size, Json::Value& root) {
    root = Json::Value();
    if (!data || size == 0) return false;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        if (reader->parse(data, data + size, &root, &errors)) return true;
    } catch (const Json::Exception& e) {
        QV_LOGW("Json", "body of %zu bytes refused: %s", size, e.what());
    }
    // A failed parse may already have filled part of root.
    root = Json::Value();
    return false;
}
