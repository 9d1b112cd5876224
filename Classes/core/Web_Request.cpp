/*
 * Collects an action and its parameters, turns them into a POST whose values all travel in the
 * query, and hands that to the engine's HTTP client. Url and Log_Url walk the same parameter list,
 * but only Log_Url hides secret values, so it is the one meant for log lines. On the way back,
 * Parse_Reply must succeed before the Get_ helpers and Flag_Text have a root worth reading.
 */
#include "Web_Request.h"

#include <memory>

#include "Json_Parse.h"
#include "Settings.h"
#include "Url_Encode.h"
#include "engine/Log.h"

namespace {
const char* const kTag = "Web_Request";
}

Web_Request::Web_Request(std::string action) : Web_Request(Settings::instance().Web_Service_URL(), std::move(action)) {}

// Trailing slashes go because Url and Log_Url add their own: "base//" with action "login" gives
// "base/login".
Web_Request::Web_Request(std::string base, std::string action) : m_Base(std::move(base)), m_Action(std::move(action)) {
    while (!m_Base.empty() && m_Base.back() == '/') m_Base.pop_back();
}

Web_Request& Web_Request::Param(const std::string& key, const std::string& value) {
    // Parameters keep the order of the calls, and a repeated key is added again rather than
    // replaced.
    m_Params.push_back({key, value, false});
    return *this;
}

Web_Request& Web_Request::Secret_Param(const std::string& key, const std::string& value) {
    m_Params.push_back({key, value, true});
    return *this;
}

std::string Web_Request::Url() const {
    std::string url = m_Base + "/" + m_Action;
    for (const Param_Value& p : m_Params) Url_Add_Param(url, p.key, p.value);
    return url;
}

std::string Web_Request::Log_Url() const {
    std::string url = m_Base + "/" + m_Action;
    for (const Param_Value& p : m_Params) {
        // The first parameter opens the query unless the action already holds a '?'. Action
        // "login" with id 7 and a secret key k of four characters ends in "login?id=7&k=(4
        // bytes)".
        url += url.find('?') == std::string::npos ? '?' : '&';
        url += p.key + "=";
        url += p.secret ? "(" + std::to_string(p.value.size()) + " bytes)" : Url_Encode(p.value);
    }
    return url;
}

engine::HttpRequest* Web_Request::Build(const std::string& tag, engine::Ref* target,
                                        engine::HttpRequest::Completion completion) const {
    engine::HttpRequest* request = engine::HttpRequest::create();
    if (!request) return nullptr;
    request->setUrl(Url());
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setHeaders({CONTENT_TYPE});
    request->setRequestData("", 0);
    request->setTag(tag);
    // A completion is set only together with its target; if either is missing, both are cleared
    // and the reply goes unreported.
    if (target && completion)
        request->setResponseCallback(target, std::move(completion));
    else
        request->setResponseCallback(nullptr, nullptr);
    return request;
}

void Web_Request::Send(const std::string& tag, engine::Ref* target, engine::HttpRequest::Completion completion) const {
    engine::HttpRequest* request = Build(tag, target, std::move(completion));
    // On this path the completion is never called, so a caller waiting for it gets only the log
    // line.
    if (!request) {
        QV_LOGE(kTag, "%s: the request could not be made", tag.c_str());
        return;
    }
    engine::HttpClient::instance().send(request);
}

bool Web_Request::Parse_Reply(engine::HttpResponse* response, const char* head, bool logBody, Json::Value& root) {
    if (!response) return false;
    const engine::HttpRequest* request = response->getHttpRequest();
    const std::string tag = request ? request->getTag() : std::string();
    if (!tag.empty()) QV_LOGD(kTag, "%s: tag = %s", head, tag.c_str());
    const std::vector<char>& body = response->responseData();
    if (logBody)
        QV_LOGD(kTag, "%s: json = %.*s", head, static_cast<int>(body.size()), body.data());
    else
        QV_LOGD(kTag, "%s: json = (%zu bytes)", head, body.size());
    if (response->getResponseCode() != 200) {
        QV_LOGE(kTag, "%s: fail (status %ld)", head, response->getResponseCode());
        return false;
    }
    if (!Json_Parse(body.data(), body.size(), root)) {
        QV_LOGE(kTag, "%s: fail", head);
        return false;
    }
    return true;
}

bool Web_Request::Get_Text(const Json::Value& object, const char* key, std::string& out) {
    // The object test comes first because JsonCpp's isMember raises an error on values such as
    // arrays or numbers. On false, out keeps its earlier value, so a caller can preset a default;
    // the two helpers below work the same way.
    if (!object.isObject() || !object.isMember(key) || !object[key].isString()) return false;
    out = object[key].asString();
    return true;
}

bool Web_Request::Get_Int(const Json::Value& object, const char* key, int& out) {
    // isInt also checks the range, so a number too large for int gives false instead of making
    // asInt throw.
    if (!object.isObject() || !object.isMember(key) || !object[key].isInt()) return false;
    out = object[key].asInt();
    return true;
}

bool Web_Request::Get_Object(const Json::Value& object, const char* key, Json::Value& out) {
    if (!object.isObject() || !object.isMember(key) || !object[key].isObject()) return false;
    out = object[key];
    return true;
}

std::string Web_Request::Flag_Text(const Json::Value& root) {
    if (!root.isObject() || !root.isMember("flag")) return std::string();
    const Json::Value& flag = root["flag"];
    if (flag.isString()) return flag.asString();
    if (flag.isInt64()) return std::to_string(flag.asInt64());
    // Whole numbers above the signed range would throw on a signed read.
    if (flag.isUInt64()) return std::to_string(flag.asUInt64());
    return std::string();
}
