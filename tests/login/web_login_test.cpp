// Web requests of the login: the request frame, the profile and store-channel
// replies (normal, flag "-1", missing keys, wrong types, HTML, bad status), and
// one exchange with the loopback web service.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "Info.h"
#include "Java_Bridge.h"
#include "Java_Entry.h"
#include "Random_Draw.h"
#include "Settings.h"
#include "Util_Alarm_Box.h"
#include "Web_Login.h"
#include "Web_Request.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "peers/Http_Peer.h"
#include "peers/Web_Service_Login.h"

namespace {

// Builds HTTP replies by hand, hands them to Web_Login::Completed and checks the outcome together
// with what is left in g_Info, g_CHK_LogIn and the alarm box. SetUp puts these shared globals into
// a known state, and the reply tables call it again before each row so that one reply cannot
// affect the next. Log lines pass through a watcher into a string, which lets tests check that ids
// and tokens stay out of the log. The last test fetches its replies from a loopback service
// instead and then sends them through the same completion.
const char* const kBase = "http://127.0.0.1:8080/Rank/rank";

class Web_Login_Test : public ::testing::Test {
protected:
    // SetUp runs again per case of a table: what the test found is kept here.
    Web_Login_Test()
        : m_Alarm_Was_Shown(gp_Util_Alarm_Box && gp_Util_Alarm_Box->isVisible()), m_Platform(info_PlatFormName) {}

    // Runs several times without a TearDown in between, so each step overwrites what is there, and
    // the alarm box is created only while the global pointer is null.
    void SetUp() override {
        Settings::instance().Override(Settings::WEB_SERVICE_URL, kBase);
        if (!gp_Util_Alarm_Box) {
            Util_Alarm_Box* box = new Util_Alarm_Box();
            box->init();
            gp_Util_Alarm_Box = box;
        }
        gp_Util_Alarm_Box->setVisible(false);
        g_Info.Reset();
        // Markers written after Reset, which would wipe them. A failed reply must leave "kept" and
        // 77 standing; a cleared record could not show that, since a stored reply may also end as
        // empty text and 0.
        std::strcpy(g_Info.m_Nickname, "kept");
        std::strcpy(g_Info.m_Head_Pic, "kept");
        g_Info.m_payMent = 77;
        g_CHK_LogIn = 0;
        info_PlatFormName = "fastra";
        // The watcher captures this, so TearDown has to remove it before the fixture is destroyed.
        // A repeated SetUp does not clear m_Log.
        engine::setLogWatcher([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Log += line + "\n";
        });
    }
    void TearDown() override {
        engine::ReleasePool::instance().drain();
        engine::setLogWatcher(nullptr);
        Settings::instance().Override(Settings::WEB_SERVICE_URL, "");
        g_CHK_LogIn = 0;
        info_PlatFormName = m_Platform;
        gp_Util_Alarm_Box->setVisible(m_Alarm_Was_Shown);
    }

    // The completion the title screen runs, for a reply to the request of this tag.
    Web_Login::Outcome Answer(const char* tag, long status, const std::string& body) {
        // The path is filler: the request is built for the tag it carries and is not sent from
        // here.
        engine::HttpRequest* request = Web_Request("x.action").Build(tag, nullptr, nullptr);
        auto* response = new engine::HttpResponse(request);
        response->setResponseCode(status);
        // Success follows the status, so the row with status 500 reaches Completed as a failed
        // exchange although its body is a valid profile.
        response->setSucceed(status == 200);
        response->setResponseData(std::vector<char>(body.begin(), body.end()));
        const Web_Login::Outcome outcome = Web_Login::Completed(response);
        // Gives up the reference that new created, after Completed has returned and its outcome
        // has been copied.
        response->release();
        return outcome;
    }
    // The kind alone would not be enough, because SetUp only hides the box and an earlier kind may
    // still be set.
    bool Alarm_Kind_3() const { return gp_Util_Alarm_Box->isVisible() && gp_Util_Alarm_Box->Get_Kind() == 3; }
    std::string Log() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Log;
    }

    // Both are filled by the constructor, before SetUp hides the box and writes "fastra", so
    // TearDown restores what stood before the test. With no box yet, the saved visibility is
    // false.
    const bool m_Alarm_Was_Shown;
    const std::string m_Platform;
    std::mutex m_Mutex;
    std::string m_Log;
};

// A space, & and = inside the id would break up the query, so they must come out as %20, %26 and
// %3D, while letters, digits, _, - and . stay as they are.
TEST_F(Web_Login_Test, Request_Frame_Encodes_Values_And_Logs_Secrets_By_Length) {
    const std::string openId = "dockHive_9 &a=b";
    engine::HttpRequest* r = Web_Login::Rank_Userinfo_Request(openId.c_str()).Build(Web_Login::TAG_RANK_USERINFO, nullptr, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getUrl(), std::string(kBase) + "/userAction_getInfo.action?openid=dockHive_9%20%26a%3Db");
    EXPECT_EQ(r->getRequestType(), engine::HttpRequest::Type::POST);
    EXPECT_EQ(r->getHeaders(), std::vector<std::string>{"Content-Type:application/x-www-form-urlencoded;"});
    // The parameters travel in the address although the type is POST, so the body stays empty.
    EXPECT_TRUE(r->getRequestData().empty());
    EXPECT_EQ(r->getTag(), "rank_userinfo");
    // Ordinary ids pass unchanged.
    EXPECT_EQ(Web_Login::Rank_Userinfo_Request("dockHive_123-x.y").Url(),
              std::string(kBase) + "/userAction_getInfo.action?openid=dockHive_123-x.y");

    const std::string token = "tok-SECRET-7f3a9";
    EXPECT_EQ(Web_Login::Fastra_Login_Request(token.c_str()).Url(),
              std::string(kBase) + "/userAction_getFastra.action?vamtok=" + token);
    // Neither value may reach the log. The token is replaced by its length: tok-SECRET-7f3a9 has
    // 16 characters.
    EXPECT_EQ(Log().find(token), std::string::npos);
    EXPECT_EQ(Log().find("dockHive_9"), std::string::npos);
    EXPECT_NE(Log().find("vamtok=(16 bytes)"), std::string::npos);
}

// Each row with status 200 and a JSON object as its body is stored, however little it holds. The
// four failing rows (an array, HTML, an empty body, status 500) must leave the record untouched
// and open the alarm.
TEST_F(Web_Login_Test, Profile_Replies) {
    struct Case {
        const char* what;
        long status;
        std::string body;
        Web_Login::Outcome outcome;
        // The long row sends 26 letters and expects the first 19, a to s.
        const char* nickname;  // expected after the reply
        // Null stands only in the rows whose flag is -1, as text or as a number. An empty string
        // means that the reply's value was absent or not accepted, as with ../../x.
        const char* upic;      // null: a generated head number 1-16
        int payment;
        int utype;
    } cases[] = {
        {"normal", 200, R"({"flag":"1","retMap":{"info":{"nickname":"Mossy","upic":"7","utype":2,"payment":3300}}})",
         Web_Login::PROFILE_STORED, "Mossy", "7", 3300, 2},
        {"utype absent", 200, R"({"flag":"1","retMap":{"info":{"nickname":"Mossy","upic":"7","payment":0}}})",
         Web_Login::PROFILE_STORED, "Mossy", "7", 0, 0},
        {"no profile yet", 200, R"({"flag":"-1","retMap":{}})", Web_Login::PROFILE_STORED, "", nullptr, 0, 0},
        {"no profile, no retMap", 200, R"({"flag":"-1"})", Web_Login::PROFILE_STORED, "", nullptr, 0, 0},
        {"long nickname cut", 200,
         R"({"flag":"1","retMap":{"info":{"nickname":"abcdefghijklmnopqrstuvwxyz","upic":"3","payment":1}}})",
         Web_Login::PROFILE_STORED, "abcdefghijklmnopqrs", "3", 1, 0},
        {"head number not a plain name", 200,
         R"({"flag":"1","retMap":{"info":{"nickname":"M","upic":"../../x","payment":1}}})", Web_Login::PROFILE_STORED, "M",
         "", 1, 0},
        // What the reply lacks, or holds of another type, is empty or 0; the login goes on.
        {"no retMap", 200, R"({"flag":"1"})", Web_Login::PROFILE_STORED, "", "", 0, 0},
        {"no info", 200, R"({"flag":"1","retMap":{"x":1}})", Web_Login::PROFILE_STORED, "", "", 0, 0},
        {"info not an object", 200, R"({"flag":"1","retMap":{"info":[1]}})", Web_Login::PROFILE_STORED, "", "", 0, 0},
        {"no flag", 200, R"({"retMap":{"info":{"nickname":"M","upic":"3","payment":4}}})", Web_Login::PROFILE_STORED,
         "M", "3", 4, 0},
        {"payment missing", 200, R"({"flag":"1","retMap":{"info":{"nickname":"M","upic":"3","utype":2}}})",
         Web_Login::PROFILE_STORED, "M", "3", 0, 2},
        {"wrong types", 200,
         R"({"flag":"1","retMap":{"info":{"nickname":5,"upic":["3"],"utype":"2","payment":"5"}}})",
         Web_Login::PROFILE_STORED, "", "", 0, 0},
        {"payment beyond an int", 200, R"({"flag":"1","retMap":{"info":{"nickname":"M","payment":4294967296}}})",
         Web_Login::PROFILE_STORED, "M", "", 0, 0},
        {"flag as number", 200, R"({"flag":-1})", Web_Login::PROFILE_STORED, "", nullptr, 0, 0},
        {"not an object", 200, R"(["flag","-1"])", Web_Login::FAILED, "kept", "kept", 77, 0},
        {"HTML error page", 200, "<html><body>502 Bad Gateway</body></html>", Web_Login::FAILED, "kept", "kept", 77, 0},
        {"empty body", 200, "", Web_Login::FAILED, "kept", "kept", 77, 0},
        {"status 500 with JSON", 500, R"({"flag":"1","retMap":{"info":{"nickname":"M","upic":"3","payment":1}}})",
         Web_Login::FAILED, "kept", "kept", 77, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the first failing row would find what the row before it stored instead of
        // "kept" and 77.
        SetUp();
        EXPECT_EQ(Answer(Web_Login::TAG_RANK_USERINFO, c.status, c.body), c.outcome);
        EXPECT_EQ(Alarm_Kind_3(), c.outcome == Web_Login::FAILED);
        EXPECT_STREQ(g_Info.m_Nickname, c.nickname);
        if (c.upic) {
            EXPECT_STREQ(g_Info.m_Head_Pic, c.upic);
        } else {
            const int head = std::atoi(g_Info.m_Head_Pic);
            EXPECT_GE(head, 1);
            EXPECT_LE(head, 16);
            // atoi stops at the first character that is no digit, so the number is printed back
            // and compared: "07" would read as 7 but fail here.
            EXPECT_EQ(std::to_string(head), g_Info.m_Head_Pic);
        }
        EXPECT_EQ(g_Info.m_payMent, c.payment);
        // SetUp sets no marker for the user type, so it is compared only where a profile was
        // stored.
        if (c.outcome == Web_Login::PROFILE_STORED) {
            EXPECT_EQ(g_Info.m_User_Type, c.utype);
        }
    }
}

// The draws 0, 15 and 31 must give 1, 16 and 16, as the remainder by 16 plus one does: 31 leaves
// 15, hence 16 again. The loop relies on each reply taking one draw.
TEST_F(Web_Login_Test, Generated_Head_Numbers_Cover_1_To_16) {
    QV_Random_Script({0, 15, 31});
    const char* expect[] = {"1", "16", "16"};
    for (const char* e : expect) {
        EXPECT_EQ(Answer(Web_Login::TAG_RANK_USERINFO, 200, R"({"flag":"-1"})"), Web_Login::PROFILE_STORED);
        EXPECT_STREQ(g_Info.m_Head_Pic, e);
    }
}

// g_CHK_LogIn separates three endings: 1 for an accepted account, 10 for a reply that was
// understood but gives no login, and 0 for one that could not be used. The overlong account id
// ends as 10, like a refusal, although its flag is 1.
TEST_F(Web_Login_Test, Store_Channel_Login_Replies) {
    const std::string long_account(70, 'a');
    struct Case {
        const char* what;
        std::string body;
        Web_Login::Outcome outcome;
        int login;            // g_CHK_LogIn after the reply
        const char* open_id;  // null: unchanged
    } cases[] = {
        {"valid", R"({"flag":"1","retMap":{"info":{"accountID":"A1234"}}})", Web_Login::FASTRA_DONE, 1, "fastra_A1234"},
        {"refused", R"({"flag":"0","msg":"token expired","retMap":{"info":{"code":"E401"}}})", Web_Login::FASTRA_DONE, 10,
         nullptr},
        {"refused without details", R"({"flag":"0"})", Web_Login::FASTRA_DONE, 10, nullptr},
        {"account id too long for the slot", R"({"flag":"1","retMap":{"info":{"accountID":")" + long_account + R"("}}})",
         Web_Login::FASTRA_DONE, 10, nullptr},
        {"valid without an account id", R"({"flag":"1","retMap":{"info":{}}})", Web_Login::FAILED, 0, nullptr},
        {"account id as number", R"({"flag":"1","retMap":{"info":{"accountID":1234}}})", Web_Login::FAILED, 0, nullptr},
        {"HTML", "<html>oops</html>", Web_Login::FAILED, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Set after SetUp, whose Reset would wipe these markers.
        std::strcpy(g_Info.m_Open_ID, "before");
        std::strcpy(g_Info.m_Login_Info[1], "before");
        EXPECT_EQ(Answer(Web_Login::TAG_FASTRA_LOGIN, 200, c.body), c.outcome);
        EXPECT_EQ(g_CHK_LogIn.load(), c.login);
        EXPECT_STREQ(g_Info.m_Open_ID, c.open_id ? c.open_id : "before");
        if (c.login == 1) {
            EXPECT_STREQ(g_Info.m_Login_Info[1], Web_Login::FASTRA_PRODUCT_ID_DEFAULT);
            EXPECT_STREQ(g_Info.m_Login_Info[0], "");
            EXPECT_STREQ(g_Info.m_Login_Info[5], "");
        }
    }
    // One check after the loop covers the whole table, because m_Log has gathered the lines of all
    // rows.
    EXPECT_EQ(Log().find("A1234"), std::string::npos);
}

// The body is well formed, so the tag alone causes IGNORED. A null response must end the same way.
TEST_F(Web_Login_Test, Unknown_Tag_Is_Ignored) {
    EXPECT_EQ(Answer("something_else", 200, R"({"flag":"1"})"), Web_Login::IGNORED);
    EXPECT_FALSE(Alarm_Kind_3());
    EXPECT_EQ(Web_Login::Completed(nullptr), Web_Login::IGNORED);
}

TEST_F(Web_Login_Test, Loopback_Web_Service_Answers_Both_Requests) {
    Http_Peer peer;
    peers::Web_Service_Login service;
    // The key is the plain id with its space and &, so the profile is found only if the encoded
    // address is decoded back to it.
    service.m_Profiles["dockHive_5 &x"] = peers::Web_Service_Login::Profile();
    service.m_Tokens["tok-1"] = "ACC77";
    service.Install(peer);
    ASSERT_TRUE(peer.Start(30));
    // Replaces the address from SetUp and has to come before the Url() calls below, which would
    // otherwise lead to kBase.
    Settings::instance().Override(Settings::WEB_SERVICE_URL, peer.Web_URL());

    struct Case {
        Web_Request request;
        const char* tag;
        Web_Login::Outcome outcome;
    } cases[] = {
        {Web_Login::Rank_Userinfo_Request("dockHive_5 &x"), Web_Login::TAG_RANK_USERINFO, Web_Login::PROFILE_STORED},
        {Web_Login::Fastra_Login_Request("tok-1"), Web_Login::TAG_FASTRA_LOGIN, Web_Login::FASTRA_DONE},
    };
    for (const Case& c : cases) {
        engine::HttpClient::Exchange ex;
        ex.type = engine::HttpRequest::Type::POST;
        ex.url = c.request.Url();
        ex.headers = {Web_Request::CONTENT_TYPE};
        ex.tag = c.tag;
        const engine::HttpClient::Result result = engine::HttpClient::instance().perform(ex);
        ASSERT_EQ(result.status, 200) << result.error;
        EXPECT_EQ(Answer(c.tag, result.status, std::string(result.body.begin(), result.body.end())), c.outcome);
    }
    // No SetUp runs between the two replies, so the profile and the login stand in the record
    // together. These three values come from the service's default Profile.
    EXPECT_STREQ(g_Info.m_Nickname, "Mossy Otter");
    EXPECT_STREQ(g_Info.m_Head_Pic, "7");
    EXPECT_EQ(g_Info.m_payMent, 3300);
    EXPECT_EQ(g_CHK_LogIn.load(), 1);
    EXPECT_STREQ(g_Info.m_Open_ID, "fastra_ACC77");
    const std::vector<Http_Peer::Request> seen = peer.Requests();
    // perform hands back its result before the next pass begins, so the requests arrive in table
    // order, and two means that nothing was sent twice.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].params.at("openid"), "dockHive_5 &x");
    EXPECT_EQ(seen[1].params.at("vamtok"), "tok-1");
    peer.Stop();
}

}  // namespace
