/*
 * Checks that Json_Parse returns true for a body that parses and, for one cut short or nested too
 * deep, returns false with a null root instead of throwing.
 */
#include "Json_Parse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Json_Parse, TakesWhatParsesAndRefusesTheRestWithoutThrowing) {
    const struct {
        const char* what;
        std::string body;
        bool ok;
    } cases[] = {
        {"object", R"({"flag":"1","retMap":{"n":2}})", true},
        {"nesting the reader takes", std::string(900, '[') + std::string(900, ']'), true},
        {"nesting deeper than the reader's limit", std::string(5000, '['), false},
        {"deep nesting inside an object", R"({"a":)" + std::string(2000, '{'), false},
        {"cut object", R"({"flag":"1")", false},
        {"not JSON", "flag=1", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as 7, so a null root after a refusal must have been set by the call.
        Json::Value root(7);
        EXPECT_EQ(Json_Parse(c.body.data(), c.body.size(), root), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(root.isNull());
        }
    }
    Json::Value root;
    EXPECT_FALSE(Json_Parse(nullptr, 4, root));
}

}  // namespace
