// The login, friend and push entry points fill the player record with bounded
// copies, called directly and from the stand-in activity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "GL_Handover.h"
#include "Info.h"
#include "Java_Bridge.h"
#include "Java_Entry.h"
#include "JniHelper.h"
#include "Jvm_Fixture.h"
#include "engine/Director.h"

namespace {

const char* const kQuorvan = "com/orbelco/brqs/dorvelta/Quorvan";
// An int, seven strings and an int result. JNI does not check arguments against this text, so
// calls must pass exactly these, in this order.
const char* const kLogInSig = "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)I";

// Relies on the converter putting U+FFFD where bytes are broken, as after a character cut in half.
// A text that really contains U+FFFD would count as invalid too.
bool Valid_Utf8(const char* s) {
    const std::u16string wide = Utf8_To_Utf16(s);
    return wide.find(u'\uFFFD') == std::u16string::npos;
}

// The std::string fill constructor repeats a single byte only, so characters of several bytes need
// this loop. Zero or fewer times gives an empty string.
std::string Repeat(const char* piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

class JavaEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The answers the activity queues run on this thread, the GL thread.
        m_GL_Before = GL_Thread();
        // Makes the test's thread count as the GL thread, so that answers run from here are stored
        // at once instead of being handed over.
        GL_Thread_Here();
        g_Info.Reset();
        info_PlatFormName = "dockHive";
        jvm::reset();
    }
    void TearDown() override {
        // Properties stay set in the JVM after a test, and nullptr removes them. A test that sets
        // a new property has to add its name here.
        for (const char* p : {"quorvan.friends", "quorvan.login.ok", "quorvan.push", "quorvan.login.info", "quorvan.answers"}) {
            jvm::setProperty(p, nullptr);
        }
        jvm::reset();
        g_Info.Reset();
        GL_Thread_Set(m_GL_Before);
    }
    // The GL thread's id from before the test, put back by TearDown.
    std::thread::id m_GL_Before;

    // Passes the open id first and slot second, so slot is the text that ends up in
    // m_Login_Info[0]. The pointers are only good for the length of this call.
    static bool LogIn(int result, const std::string& openId, const char* slot = "t") {
        const char* texts[7] = {openId.c_str(), slot, "2", "3", "4", "5", "6"};
        return Java_Entry_LogIn(result, texts);
    }
};

TEST_F(JavaEntryTest, LoginFromTheActivityArrivesOnTheNextFrameWithItsFriends) {
    // Rows are separated by semicolons, and each holds kind, open id, nickname and picture. Kind 0
    // is a friend, kind 1 someone to invite; the last two rows have no picture.
    jvm::setProperty("quorvan.friends", u8"0,f-1,친구😀,http://pic/1.png;1,f-2,Invitee,;0,f-3,Third,");
    jvm::setProperty("quorvan.login.info", u8"tok|키|n|p|s|e");
    mirelLOGIN_CHK();
    // The activity answers later, never inside the call.
    EXPECT_STREQ(g_Info.m_Open_ID, "");
    EXPECT_EQ(g_Info.m_Friend_List.m_Count, 0);

    // One login answer plus three friend rows.
    EXPECT_EQ(jvm::runQueued(), 4);
    EXPECT_STREQ(g_Info.m_Open_ID, "dockHive_10000001");
    EXPECT_STREQ(g_Info.m_Login_Info[0], "tok");
    EXPECT_STREQ(g_Info.m_Login_Info[1], u8"키");
    EXPECT_STREQ(g_Info.m_Login_Info[5], "e");
    ASSERT_EQ(g_Info.m_Friend_List.m_Count, 2);
    // A row of kind 0 goes into the friend list and the rank list, so both count two, while the
    // one row of kind 1 is found only in the invite list.
    EXPECT_EQ(g_Info.m_Friend_Rank_List.m_Count, 2);
    ASSERT_EQ(g_Info.m_Invite_List.m_Count, 1);
    const Net_Info_Rank* first = g_Info.m_Friend_List.Get_First();
    EXPECT_STREQ(first->m_Open_ID, "f-1");
    EXPECT_STREQ(first->m_Nickname, u8"친구😀");
    EXPECT_STREQ(first->m_Pic, "http://pic/1.png");
    EXPECT_STREQ(g_Info.m_Friend_Rank_List.Get_First()->m_Nickname, u8"친구😀");
    EXPECT_STREQ(g_Info.m_Invite_List.Get_First()->m_Open_ID, "f-2");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // entry begins with "unbound:", the mark of an entry whose native is not linked.
    for (const std::string& c : jvm::calls()) EXPECT_EQ(c.rfind("unbound:", 0), std::string::npos) << c;
}

TEST_F(JavaEntryTest, InThreadModeTheActivityAnswersFromItsOwnThread) {
    jvm::setProperty("quorvan.answers", "thread");
    jvm::setProperty("quorvan.push", u8"푸시 😀");
    mirelLOGIN();
    // Waits until the activity's thread has given its answers; without this the checks below would
    // race with it.
    jvm::callStaticVoid(kQuorvan, "awaitAnswers", "()V");
    jvm::setProperty("quorvan.answers", nullptr);
    EXPECT_EQ(jvm::runQueued(), 0) << "nothing is left for the next frame";
    // Stored by the GL thread, on its next frame.
    EXPECT_STREQ(g_Info.m_Open_ID, "");
    // Answers from another thread are only handed over. One pass of the main loop on the GL thread
    // writes them into g_Info.
    engine::Director::instance().mainLoop(0.f);
    EXPECT_STREQ(g_Info.m_Open_ID, "dockHive_10000001");
    EXPECT_STREQ(g_Info.m_Push_Msg, u8"푸시 😀");
}

TEST_F(JavaEntryTest, AnyEntryCanBeQueuedByNameAndAnUnboundOneIsRecorded) {
    JNIEnv* env = jvm::env();
    // The first argument is the entry's name and the others become a Java string array. At least
    // the name must be given, since size() - 1 would wrap around on an empty list.
    auto callEntry = [env](std::vector<const char*> args) {
        jclass stringClass = env->FindClass("java/lang/String");
        jobjectArray rest = env->NewObjectArray(static_cast<jsize>(args.size() - 1), stringClass, nullptr);
        for (size_t i = 1; i < args.size(); ++i) {
            jstring s = JniHelper::newStringUTF8(env, args[i]);
            env->SetObjectArrayElement(rest, static_cast<jsize>(i - 1), s);
            // The array holds its own reference to the string, so the local one can go in each
            // round.
            env->DeleteLocalRef(s);
        }
        jstring name = JniHelper::newStringUTF8(env, args[0]);
        const bool queued = jvm::callStaticBoolean(kQuorvan, "callEntry", "(Ljava/lang/String;[Ljava/lang/String;)Z", name, rest);
        env->DeleteLocalRef(name);
        env->DeleteLocalRef(rest);
        env->DeleteLocalRef(stringClass);
        return queued;
    };
    EXPECT_TRUE(callEntry({"Friend", "1", "id-9", u8"초대", ""}));
    EXPECT_TRUE(callEntry({"CHNShareResult", "0"}));  // its owner's native is not linked here
    // Too few texts for a known entry and an unknown name are both refused at once, so only the
    // first two calls reach the queue.
    EXPECT_FALSE(callEntry({"Friend", "1"}));
    EXPECT_FALSE(callEntry({"NoSuchEntry"}));
    EXPECT_EQ(g_Info.m_Invite_List.m_Count, 0);
    EXPECT_EQ(jvm::runQueued(), 2);
    ASSERT_EQ(g_Info.m_Invite_List.m_Count, 1);
    EXPECT_STREQ(g_Info.m_Invite_List.Get_First()->m_Nickname, u8"초대");
    const std::vector<std::string> calls = jvm::calls();
    // An unlinked native is noticed only when the queued answer runs: queueing it succeeded above.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "unbound:CHNShareResult"), calls.end());
}

TEST_F(JavaEntryTest, FailedLoginFromTheActivityStoresNothing) {
    jvm::setProperty("quorvan.login.ok", "false");
    jvm::setProperty("quorvan.friends", "0,f-1,A,");
    mirelLOGIN();
    // Only the login answer is queued. The friend row set above is not sent after a failed login.
    EXPECT_EQ(jvm::runQueued(), 1);
    EXPECT_STREQ(g_Info.m_Open_ID, "");
    EXPECT_EQ(g_Info.m_Friend_List.m_Count, 0);
}

TEST_F(JavaEntryTest, LoginKeepsTheOpenIdOnlyWhenItFits) {
    // "dockHive_" is 9 bytes: 54 more fill the 64-byte slot with its zero byte.
    struct Case {
        int result;
        std::string openId;
        bool stored;
    } cases[] = {
        {1, "12345", true},
        {1, std::string(54, 'x'), true},
        {1, std::string(55, 'x'), false},
        {1, std::string(5000, 'x'), false},
        {0, "12345", false},
        {2, "12345", false},
    };
    for (const Case& c : cases) {
        g_Info.Reset();
        // An old id shows that a refused login leaves the slot alone instead of clearing it. With
        // 55 characters the id needs 9 + 55 + 1 = 65 bytes, one too many, and it is refused rather
        // than cut.
        std::strcpy(g_Info.m_Open_ID, "previous");
        EXPECT_EQ(LogIn(c.result, c.openId), c.stored) << c.openId.size();
        EXPECT_STREQ(g_Info.m_Open_ID, c.stored ? ("dockHive_" + c.openId).c_str() : "previous");
        // The other texts follow the open id: a refused login stores none of them.
        EXPECT_STREQ(g_Info.m_Login_Info[0], c.stored ? "t" : "");
    }
}

TEST_F(JavaEntryTest, LongLoginTextsAreCutOnCharacterBoundaries) {
    const std::string korean = Repeat(u8"한", 30);  // 90 bytes
    ASSERT_TRUE(LogIn(1, "1", korean.c_str()));
    // Each character takes 3 bytes, so 21 of them and the zero byte fill the 64 bytes exactly.
    EXPECT_EQ(std::strlen(g_Info.m_Login_Info[0]), 63u);  // 21 whole characters
    EXPECT_TRUE(Valid_Utf8(g_Info.m_Login_Info[0]));
    const std::string emoji = Repeat(u8"😀", 20);  // 80 bytes
    ASSERT_TRUE(LogIn(1, "1", emoji.c_str()));
    // At 4 bytes each, a sixteenth character would end at byte 64 and leave no room for the zero
    // byte, so the cut falls back to 60.
    EXPECT_EQ(std::strlen(g_Info.m_Login_Info[0]), 60u);  // 15 whole characters
    EXPECT_TRUE(Valid_Utf8(g_Info.m_Login_Info[0]));
}

TEST_F(JavaEntryTest, TheJavaShimsTakeNullAndFourByteTexts) {
    JNIEnv* env = jvm::env();
    jstring id = JniHelper::newStringUTF8(env, u8"😀");
    // Calls the native directly, without the queue, so the result can be checked right away. Null
    // texts are stored as empty ones.
    EXPECT_EQ(jvm::callStaticInt(kQuorvan, "LogIn", kLogInSig, 1, id, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_STREQ(g_Info.m_Open_ID, u8"dockHive_😀");
    EXPECT_STREQ(g_Info.m_Login_Info[3], "");

    EXPECT_EQ(jvm::callStaticInt(kQuorvan, "Friend", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)I", 1, nullptr, id, nullptr), 0);
    ASSERT_EQ(g_Info.m_Invite_List.m_Count, 1);
    EXPECT_STREQ(g_Info.m_Invite_List.Get_First()->m_Nickname, u8"😀");
    EXPECT_STREQ(g_Info.m_Invite_List.Get_First()->m_Open_ID, "");

    std::strcpy(g_Info.m_Push_Msg, "kept");
    // The shim returns 0 although nothing was stored, so its result does not tell whether a text
    // was kept. Null leaves the old message here, unlike the login texts.
    EXPECT_EQ(jvm::callStaticInt(kQuorvan, "PushMsg", "(Ljava/lang/String;)I", nullptr), 0);
    EXPECT_STREQ(g_Info.m_Push_Msg, "kept");
    EXPECT_EQ(jvm::callStaticInt(kQuorvan, "PushMsg", "(Ljava/lang/String;)I", id), 0);
    EXPECT_STREQ(g_Info.m_Push_Msg, u8"😀");
    env->DeleteLocalRef(id);
}

TEST_F(JavaEntryTest, FriendRowsGoToTheListOfTheirKind) {
    struct Case {
        int kind;
        // The expected size of each list after one row. Kinds other than 0 and 1 are stored
        // nowhere and make the entry return false.
        int friends, copies, invites;
    } cases[] = {{0, 1, 1, 0}, {1, 0, 0, 1}, {2, 0, 0, 0}, {-1, 0, 0, 0}};
    for (const Case& c : cases) {
        g_Info.Reset();
        // The sum is taken before the comparison: true is expected when the row went to the friend
        // or the invite list.
        EXPECT_EQ(Java_Entry_Friend(c.kind, "id", "nick", "pic"), c.friends + c.invites > 0);
        EXPECT_EQ(g_Info.m_Friend_List.m_Count, c.friends) << c.kind;
        EXPECT_EQ(g_Info.m_Friend_Rank_List.m_Count, c.copies) << c.kind;
        EXPECT_EQ(g_Info.m_Invite_List.m_Count, c.invites) << c.kind;
    }
}

TEST_F(JavaEntryTest, FriendTextsAreCutToTheirFieldsAndTheNicknameKeepsTwoZeroBytes) {
    const std::string nick = Repeat(u8"가", 30);    // 90 bytes
    const std::string id = std::string(100, 'i');
    const std::string pic = std::string(300, 'p');
    ASSERT_TRUE(Java_Entry_Friend(0, id.c_str(), nick.c_str(), pic.c_str()));
    const Net_Info_Rank* row = g_Info.m_Friend_List.Get_First();
    EXPECT_EQ(std::strlen(row->m_Nickname), 60u);  // 20 characters: 61 bytes would split one
    EXPECT_TRUE(Valid_Utf8(row->m_Nickname));
    EXPECT_EQ(row->m_Nickname[62], 0);
    EXPECT_EQ(row->m_Nickname[63], 0);
    // The id and the picture are cut too, each leaving one byte for the zero: 100 becomes 63 and
    // 300 becomes 127.
    EXPECT_EQ(std::strlen(row->m_Open_ID), 63u);
    EXPECT_EQ(std::strlen(row->m_Pic), 127u);

    // With one-byte characters no boundary gets in the way, so 61 bytes must be kept whole. The
    // invite list is used to check that its rows have the same limit.
    const std::string ascii(61, 'n');
    ASSERT_TRUE(Java_Entry_Friend(1, "x", ascii.c_str(), ""));
    EXPECT_STREQ(g_Info.m_Invite_List.Get_First()->m_Nickname, ascii.c_str());
}

TEST_F(JavaEntryTest, PushTextsAboveTheirFieldAreDroppedWhole) {
    std::strcpy(g_Info.m_Push_Msg, "old");
    // The longest message that is still stored. One byte more is dropped whole, not cut as names
    // are.
    const std::string longest(8091, 'm');
    EXPECT_FALSE(Java_Entry_PushMsg(std::string(8092, 'm').c_str()));
    EXPECT_STREQ(g_Info.m_Push_Msg, "old");
    EXPECT_FALSE(Java_Entry_PushMsg(nullptr));
    EXPECT_STREQ(g_Info.m_Push_Msg, "old");
    EXPECT_TRUE(Java_Entry_PushMsg(longest.c_str()));
    EXPECT_EQ(std::string(g_Info.m_Push_Msg), longest);
    // An empty message is a real one and replaces the old text, while null above changed nothing.
    EXPECT_TRUE(Java_Entry_PushMsg(""));
    EXPECT_STREQ(g_Info.m_Push_Msg, "");
}

}  // namespace
