#pragma once
// The messenger post that announces a Choco gift: a POST to the share
// service, signed with the MD5 digest of the share key and the time stamp,
// whose JSON body names the receiver. The reply is only logged.
#include <cstdint>
#include <string>

namespace Choco_Share {

constexpr const char* TAG = "jx";

// The time stamp: wall-clock milliseconds in 32-bit signed arithmetic (wrapping).
int32_t Time_Stamp(int64_t seconds, int64_t micros);
// 32 lower-case hex digits of the MD5 digest of text; empty when the digest fails.
std::string Md5_Hex(const std::string& text);
// The signature of a time stamp with the share key.
std::string Signature(const std::string& key, int32_t stamp);

struct Post {
    std::string m_App_ID;
    std::string m_Open_ID;
    std::string m_Access_Token;
    std::string m_Receiver_Open_ID;
};

// base + "/share/jx/?timestamp=..&appid=..&sig=..&openid=..&encode=1", values percent-encoded.
std::string Url(const std::string& base, int32_t stamp, const std::string& appId, const std::string& sig,
                const std::string& openId);
// The same with the signature and the open id shown by length only.
std::string Log_Url(const std::string& base, int32_t stamp, const std::string& appId, const std::string& sig,
                    const std::string& openId);
// The indented JSON body, keys in ascending order, every value a string.
std::string Body(const Post& post);

// GL thread: sends the post for the current login record to receiverOpenId
// (target gets the reply in onHttpRequestCompleted_CHN through completion).
struct Sent {
    std::string m_Url;
    std::string m_Body;
};
Sent Make(const Post& post, int32_t stamp);

}  // namespace Choco_Share
