/*
 * Turns an asset name into engine text; null becomes empty text.
 */
#include "Info.h"
#include "engine/String.h"

engine::String* Get_File_Path(const char* name) {
    return engine::String::create(name != nullptr ? name : "");
}
