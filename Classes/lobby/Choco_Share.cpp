/*
 * Builds the signed request that announces a gift: Make signs a time stamp, then pairs the address
 * with a JSON body made from the same post. Query is the one place where the address is put
 * together; Url feeds it percent-encoded values and Log_Url feeds it lengths, so both keep the
 * same shape. Nothing is sent from here and no state is kept, though Body and Make read the
 * Settings singleton.
 */
#include "Choco_Share.h"

#include <json/json.h>
#include <openssl/evp.h>

#include <memory>

#include "Settings.h"
#include "Url_Encode.h"

namespace Choco_Share {

namespace {

// Encodes appId only; sig and openId go in as given, so the caller must have made them fit for an
// address.
std::string Query(const std::string& base, int32_t stamp, const std::string& appId, const std::string& sig,
                  const std::string& openId) {
    std::string b = base;
    while (!b.empty() && b.back() == '/') b.pop_back();
    return b + "/share/jx/?timestamp=" + std::to_string(stamp) + "&appid=" + Url_Encode(appId) + "&sig=" + sig +
           "&openid=" + openId + "&encode=1";
}

}  // namespace

int32_t Time_Stamp(int64_t seconds, int64_t micros) {
    // The sum is made in 64 bits and cut to its low 32, so it wraps: 2147483 s and 648000 us give
    // 2147483648 ms, which comes back as -2147483648.
    const uint32_t ms = static_cast<uint32_t>(static_cast<uint64_t>(seconds) * 1000u + static_cast<uint64_t>(micros / 1000));
    return static_cast<int32_t>(ms);
}

std::string Md5_Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr) != 1 || size != 16) return std::string();
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: a byte 0x3A becomes "3a".
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0F];
    }
    return out;
}

// The stamp is hashed as the same decimal text, minus sign included, that Query writes after
// timestamp=, so both must come from one stamp.
std::string Signature(const std::string& key, int32_t stamp) { return Md5_Hex(key + std::to_string(stamp)); }

std::string Url(const std::string& base, int32_t stamp, const std::string& appId, const std::string& sig,
                const std::string& openId) {
    return Query(base, stamp, appId, Url_Encode(sig), Url_Encode(openId));
}

std::string Log_Url(const std::string& base, int32_t stamp, const std::string& appId, const std::string& sig,
                    const std::string& openId) {
    return Query(base, stamp, appId, "(" + std::to_string(sig.size()) + " bytes)",
                 "(" + std::to_string(openId.size()) + " bytes)");
}

std::string Body(const Post& post) {
    Json::Value receivers(Json::arrayValue);
    Json::Value receiver(Json::objectValue);
    receiver["openid"] = post.m_Receiver_Open_ID;
    receiver["type"] = 0;
    receivers.append(receiver);
    Json::StreamWriterBuilder compact;
    compact["indentation"] = "";

    const Settings& s = Settings::instance();
    Json::Value root(Json::objectValue);
    root["act"] = "0";
    root["oauth_consumer_key"] = post.m_App_ID;
    root["dst"] = "1001";
    root["flag"] = "1";
    root["image_url"] = s.Get(Settings::SHARE_IMAGE_URL);
    root["openid"] = post.m_Open_ID;
    root["access_token"] = post.m_Access_Token;
    root["src"] = "0";
    root["target_url"] = s.Get(Settings::SHARE_TARGET_URL);
    root["title"] = "苍泉奎文步步高升";
    root["summary"] = "送你一个巧克力饼干,\n也送我一个好不好？";
    // The receivers go as a text that holds JSON, not as a nested array.
    root["fopenids"] = Json::writeString(compact, receivers);
    root["appid"] = post.m_App_ID;
    root["previewText"] = "";
    root["game_tag"] = "";

    Json::StreamWriterBuilder styled;
    styled["indentation"] = "   ";
    styled["emitUTF8"] = true;
    return Json::writeString(styled, root);
}

Sent Make(const Post& post, int32_t stamp) {
    const Settings& s = Settings::instance();
    const std::string sig = Signature(s.Share_App_Key(), stamp);
    return Sent{Url(s.Share_Service_URL(), stamp, post.m_App_ID, sig, post.m_Open_ID), Body(post)};
}

}  // namespace Choco_Share
