#pragma once
// The frame of every request to the web service (login, lobby, gift share):
// POST to base + "/" + action with its query, an empty body and the one form
// header, tagged, answered to a target's completion on the GL thread. Values
// are percent-encoded; values marked secret appear in the log by length only.
//
// The reply side of the frame: Parse_Reply() checks the response, its status
// (200) and the JSON, and the Get_ helpers read values with their type checked.
#include <json/json.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/HttpClient.h"

class Web_Request {
public:
    static constexpr const char* CONTENT_TYPE = "Content-Type:application/x-www-form-urlencoded;";

    // base defaults to the web service address of the settings.
    explicit Web_Request(std::string action);
    Web_Request(std::string base, std::string action);

    Web_Request& Param(const std::string& key, const std::string& value);
    Web_Request& Secret_Param(const std::string& key, const std::string& value);

    std::string Url() const;
    // The address with every secret value replaced by its length.
    std::string Log_Url() const;

    // The engine request, autoreleased; target may be null (no completion).
    engine::HttpRequest* Build(const std::string& tag, engine::Ref* target, engine::HttpRequest::Completion completion) const;
    // Builds and hands it to the engine's HTTP client. GL thread.
    void Send(const std::string& tag, engine::Ref* target, engine::HttpRequest::Completion completion) const;
    template <class T>
    void Send(const std::string& tag, T* target) const {
        if (!target) {
            Send(tag, nullptr, nullptr);
            return;
        }
        Send(tag, target, [target](engine::HttpClient* c, engine::HttpResponse* r) { target->onHttpRequestCompleted(c, r); });
    }

    // True with root set when the response came with status 200 and a body
    // that parses as JSON. Logs "<head>: tag = ..." and the body (or only its
    // length when logBody is false), and "<head>: fail" on any failure.
    static bool Parse_Reply(engine::HttpResponse* response, const char* head, bool logBody, Json::Value& root);
    // A member of an object with its type checked; false when absent or of another type.
    static bool Get_Text(const Json::Value& object, const char* key, std::string& out);
    static bool Get_Int(const Json::Value& object, const char* key, int& out);
    static bool Get_Object(const Json::Value& object, const char* key, Json::Value& out);
    // The reply's "flag" as text: a text as it stands, a whole number in
    // decimal (so -1 and "-1" say the same); "" when absent or of another kind.
    static std::string Flag_Text(const Json::Value& root);

private:
    struct Param_Value {
        std::string key;
        std::string value;
        bool secret;
    };
    std::string m_Base;
    std::string m_Action;
    std::vector<Param_Value> m_Params;
};
