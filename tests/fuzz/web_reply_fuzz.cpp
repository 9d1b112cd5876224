// Replies of the web service are JSON bodies: the first byte picks which
// reply (the login profile, the store-channel login, the profile change) and
// the HTTP status, the rest is the body. Whatever the body, the readers take
// it or refuse it without reading a value of the wrong type.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Info.h"
#include "Rank_Setinfo.h"
#include "Web_Login.h"
#include "engine/HttpClient.h"
#include "engine/Ref.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const char* const kTags[] = {Web_Login::TAG_RANK_USERINFO, Web_Login::TAG_FASTRA_LOGIN, "rank_setinfo"};
    const int which = data[0] % 3;
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->retain();
    request->setTag(kTags[which]);
    engine::HttpResponse* response = new engine::HttpResponse(request);
    response->setSucceed((data[0] & 0x10) == 0);
    response->setResponseCode((data[0] & 0x20) ? 500 : 200);
    response->setResponseData(std::vector<char>(reinterpret_cast<const char*>(data) + 1, reinterpret_cast<const char*>(data) + size));
    if (which < 2) {
        Web_Login::Completed(response);
        if (strnlen(g_Info.m_Nickname, sizeof g_Info.m_Nickname) >= sizeof g_Info.m_Nickname) __builtin_trap();
        if (strnlen(g_Info.m_Head_Pic, sizeof g_Info.m_Head_Pic) >= sizeof g_Info.m_Head_Pic) __builtin_trap();
    } else {
        std::string msg;
        const Rank_Setinfo_Result r = Rank_Setinfo_Read(response, &msg);
        if (r != RANK_SETINFO_FAILED && r != RANK_SETINFO_REFUSED && r != RANK_SETINFO_OK) __builtin_trap();
    }
    response->release();
    request->release();
    engine::ReleasePool::instance().drain();
    return 0;
}
