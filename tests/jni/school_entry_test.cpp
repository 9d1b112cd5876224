// The school screens' answers as the Java side gives them: the invite box
// hands the stand-in activity its five texts and the activity's answer comes
// back through the entry point; the brag and the schoolmate gift post answer
// the same way.
#include <algorithm>
#include <string>
#include <vector>

#include "Java_Bridge.h"
#include "Jvm_Fixture.h"
#include "Util_School_Invite_Box.h"
#include "social/school_fixture.h"

namespace school_test {
namespace {

class School_Entry : public School {
protected:
    void SetUp() override {
        School::SetUp();
        jvm::reset();
    }
    void TearDown() override {
        // A code left set would let the activity answer a later test that expects silence.
        for (const char* p : {"quorvan.schoolInvite.code", "quorvan.proud.code"}) jvm::setProperty(p, nullptr);
        jvm::reset();
        School::TearDown();
    }
    // Compares the whole recorded line, so the function name, the order of the arguments and each
    // value must match exactly.
    static bool Called(const std::string& line) {
        const std::vector<std::string> calls = jvm::calls();
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }
};

TEST_F(School_Entry, TheActivityAnswersASchoolInvitation) {
    const struct {
        const char* code;
        bool sent;
        const char* call;
    } cases[] = {{"0", true, "mirel_sendMessage_School_Invite(mirel_6001,momo,Bravo,874,"
                                 "/data/data/com.orbelco.brqs.dorvelta/files/m_school_01.jpg)"},
                 {"-17", false, "mirel_sendMessage_School_Invite(mirel_6002,momo,Bravo,874,"
                                 "/data/data/com.orbelco.brqs.dorvelta/files/m_school_01.jpg)"}};
    // Two friends are needed because a sent invitation disables its friend's cell: case 0 uses up
    // the first cell, and case 1 needs one that can still be pressed.
    for (int i : {6001, 6002}) {
        Net_Info_Rank* f = side_test::Entry(i, 0, "yuna", -1, 0, 3);
        std::snprintf(f->m_Open_ID, sizeof f->m_Open_ID, "mirel_%d", i);
        g_Info.m_Friend_List.Add(f);
    }
    Open(OWN);
    Tap(m_pScreen->Invite_Button());
    Util_School_Invite_Box* box = m_pScreen->Invite_Box();
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < 2; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.code);
        jvm::reset();
        engine::MessageBox::clear();
        jvm::setProperty("quorvan.schoolInvite.code", c.code);
        Choose_Friend(box, i);
        EXPECT_TRUE(Called(c.call));
        // The invitation stays pending between the call and its answer. Running the queue delivers
        // the answer, and the frame after it lets the box act on it.
        EXPECT_TRUE(box->Invitation_Pending());
        EXPECT_EQ(jvm::runQueued(), 1);
        m_Kit.frame();
        Wait();
        EXPECT_FALSE(box->Invitation_Pending());
        EXPECT_EQ(box->Popup_Layer(Util_Friend_Box::POP_REWARD)->isVisible(), c.sent);
        // A refused friend's cell stays enabled, so the invitation can be tried again; the refusal
        // shows in a message box instead of the reward popup.
        EXPECT_EQ(box->Cell_At(i).item->isEnabled(), !c.sent);
        EXPECT_EQ(engine::MessageBox::shown().size(), c.sent ? 0u : 1u);
        if (c.sent) {
            // The reward popup is closed before the next round, which picks another friend in the
            // same box.
            Tap(box->Popup_Button(Util_Friend_Box::POP_REWARD, 0));
            Wait();
        }
        EXPECT_TRUE(box->Active());
    }
}

TEST_F(School_Entry, BragAndGiftPostAnswersReachTheirFlags) {
    jvm::setProperty("quorvan.proud.code", "-30");
    JXFriendProud("mirel_1", "momo", "100");
    EXPECT_TRUE(Called("JX_Friend_Proud(mirel_1,momo,100)"));
    EXPECT_EQ(g_CHK_CHOCO_PRESENT_PROUD.load(), 0);  // later, never inside the call
    EXPECT_EQ(jvm::runQueued(), 1);
    EXPECT_EQ(g_CHK_CHOCO_PRESENT_PROUD.load(), -1);
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown()[0].message, "게임 전체 쿼터 초과");

    const std::string script[] = {"0", "-11"};
    const int flags[] = {1, -1};
    for (int i = 0; i < 2; ++i) {
        // Cleared each round, so the 1 left by the first answer cannot be taken for the second
        // one's.
        g_CHK_CHOCO_PRESENT_SCHOOL.store(0);
        JNIEnv* env = jvm::env();
        jclass string_class = env->FindClass("java/lang/String");
        // The third argument fills each slot of the new array, so this one-element array needs no
        // separate store.
        jobjectArray args = env->NewObjectArray(1, string_class, env->NewStringUTF(script[i].c_str()));
        // The code travels as text in a string array beside the entry's name, and the flag is set
        // only once the queue has run.
        jvm::callStaticBoolean("com/orbelco/brqs/dorvelta/Quorvan", "callEntry", "(Ljava/lang/String;[Ljava/lang/String;)Z",
                               env->NewStringUTF("ChocoPresentChocoSchool"), args);
        EXPECT_EQ(jvm::runQueued(), 1);
        EXPECT_EQ(g_CHK_CHOCO_PRESENT_SCHOOL.load(), flags[i]) << script[i];
    }
}

}  // namespace
}  // namespace school_test
