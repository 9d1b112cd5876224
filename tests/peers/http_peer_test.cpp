#include "peers/Http_Peer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

struct Outcome {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string type;
    std::string body;
};

size_t Append(char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

// A POST with a form body, or a GET when form is null; the client gives up
// after timeoutMs (a loaded machine may take long to answer a good request).
Outcome Fetch(const std::string& url, const char* form, long timeoutMs = 30000) {
    Outcome o;
    CURL* c = curl_easy_init();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Keep "../" as sent, so the peer sees what a hostile client would send.
    curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L);
    if (form) curl_easy_setopt(c, CURLOPT_POSTFIELDS, form);
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type:application/x-www-form-urlencoded;");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &o.body);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    o.code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &o.status);
    char* type = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) o.type = type;
    curl_slist_free_all(headers);
    curl_easy_cleanup(c);
    return o;
}

// Each fault mode against a scripted web action, with the request the peer recorded.
TEST(HttpPeer, FaultModesOfAScriptedWebAction) {
    struct Case {
        Http_Peer::Fault fault;
        CURLcode code;
        long status;
        const char* type;
        const char* body;
    };
    const char* json = "{\"flag\":\"1\",\"nick\":\"x\"}";
    const Case cases[] = {
        {Http_Peer::Fault::None, CURLE_OK, 200, "application/json", json},
        {Http_Peer::Fault::Not_Found, CURLE_OK, 404, "text/plain", "not found"},
        {Http_Peer::Fault::Server_Error, CURLE_OK, 500, "text/plain", "server error"},
        {Http_Peer::Fault::Wrong_Type, CURLE_OK, 200, "text/html", json},
        {Http_Peer::Fault::Short_Body, CURLE_PARTIAL_FILE, 200, "application/json", "{\"flag\":\"1\""},
        {Http_Peer::Fault::Stall, CURLE_OPERATION_TIMEDOUT, 0, "", ""},
    };
    for (const Case& c : cases) {
        Http_Peer peer;
        peer.On_Web("userAction_getInfo.action", [&](const Http_Peer::Request&) { return Http_Peer::Reply::Json(json); });
        peer.Set_Fault(std::string(Http_Peer::WEB_ROOT) + "/userAction_getInfo.action", c.fault);
        ASSERT_TRUE(peer.Start(30.0));
        ASSERT_GT(peer.Port(), 0);

        // Only the stall waits for the client's limit.
        const long limit = c.fault == Http_Peer::Fault::Stall ? 500L : 30000L;
        Outcome o = Fetch(peer.Web_URL() + "/userAction_getInfo.action?openid=a%26b", "nick=%ED%95%9C+x&lv=3", limit);
        EXPECT_EQ(o.code, c.code) << static_cast<int>(c.fault);
        EXPECT_EQ(o.status, c.status) << static_cast<int>(c.fault);
        EXPECT_EQ(o.type.rfind(c.type, 0), 0u) << o.type;
        EXPECT_EQ(o.body, c.body);

        std::vector<Http_Peer::Request> got = peer.Requests();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].method, "POST");
        EXPECT_EQ(got[0].path, "/Rank/rank/userAction_getInfo.action");
        EXPECT_EQ(got[0].params["openid"], "a&b");
        EXPECT_EQ(got[0].params["nick"], "\xED\x95\x9C x");
        EXPECT_EQ(got[0].params["lv"], "3");
        peer.Stop();  // also ends the stall
    }
}

// The patch file server answers plain names from its folder and nothing outside it.
TEST(HttpPeer, ServesPlainFileNamesOnly) {
    // A private folder: two runs on one machine never share the files.
    std::string root = ::testing::TempDir() + "qv_http_peer_XXXXXX";
    ASSERT_NE(mkdtemp(&root[0]), nullptr);
    const std::string dir = root + "/files";
    const std::string outside = root + "/qv_http_peer_secret.txt";
    mkdir(dir.c_str(), 0700);
    { std::ofstream(dir + "/PatchList.txt") << "1\tQV.Pac\t3\n"; }
    { std::ofstream(outside) << "secret"; }
    Http_Peer peer;
    peer.Serve_Files(dir);
    ASSERT_TRUE(peer.Start(30.0));
    const std::pair<const char*, long> cases[] = {
        {"/PatchList.txt", 200},
        {"/missing.txt", 404},
        {"/../qv_http_peer_secret.txt", 404},
        {"/.hidden", 404},
    };
    for (const auto& c : cases) {
        Outcome o = Fetch(peer.Base_URL() + c.first, nullptr);
        EXPECT_EQ(o.status, c.second) << c.first;
        EXPECT_EQ(o.body.find("secret"), std::string::npos) << c.first;
    }
    EXPECT_EQ(Fetch(peer.Base_URL() + "/PatchList.txt", nullptr).body, "1\tQV.Pac\t3\n");
    EXPECT_EQ(peer.Request_Count(), 5u);
    std::remove((dir + "/PatchList.txt").c_str());
    std::remove(outside.c_str());
    rmdir(dir.c_str());
    rmdir(root.c_str());
}

}  // namespace
