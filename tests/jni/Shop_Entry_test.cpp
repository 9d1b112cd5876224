// The payment, receipt, logout and game-out entry points as the Java side
// calls them: answers the stand-in activity plays, and the shims with null
// and long Java strings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GL_Handover.h"
#include "Info.h"
#include "Java_Bridge.h"
#include "Java_Entry.h"
#include "JniHelper.h"
#include "Jvm_Fixture.h"
#include "Shop_Java_Entry.h"
#include "shop/Shop_Entry_Flags.h"
#include "engine/TestKit.h"

namespace {

const char* const kQuorvan = "com/orbelco/brqs/dorvelta/Quorvan";
// The J in the middle is a 64-bit value, so calls have to pass a jlong there.
const char* const kBalanceSig = "(Ljava/lang/String;JLjava/lang/String;)I";
const char* const kReceiptSig = "(Ljava/lang/String;Ljava/lang/String;)V";

class ShopEntryJniTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The answers the activity queues run on this thread, the GL thread.
        m_GL_Before = GL_Thread();
        GL_Thread_Here();
        g_Info.Reset();
        Clear();
        jvm::reset();
    }
    void TearDown() override {
        // System properties last as long as the one JVM, so answers set here would otherwise leak
        // into later tests.
        for (const char* p : {"quorvan.payment.code", "quorvan.balance.json", "quorvan.balance.number", "quorvan.balance.extra",
                              "quorvan.logout.code", "quorvan.gameout.code", "quorvan.pay.code", "quorvan.receipt.item",
                              "quorvan.receipt", "quorvan.receipt.signature"})
            jvm::setProperty(p, nullptr);
        jvm::reset();
        // Hands in an empty receipt so that the texts of this test do not stay behind. The flags
        // are cleared after it, not before, because a receipt changes them too.
        Shop_Entry_Process_Item(1, "", "");
        Clear();
        g_Info.Reset();
        GL_Thread_Set(m_GL_Before);
    }
    std::thread::id m_GL_Before;
    static void Clear() { Clear_Shop_Entry_Flags(); }
    // True when a recorded call starts with "unbound:". rfind with position 0 tries only the start
    // of the text, so the word further in does not count.
    static bool Unbound_Call() {
        for (const std::string& c : jvm::calls())
            if (c.rfind("unbound:", 0) == 0) return true;
        return false;
    }
};

TEST_F(ShopEntryJniTest, TheActivityPlaysPaymentBalanceLogoutAndGameOut) {
    jvm::setProperty("quorvan.payment.code", "0");
    jvm::setProperty("quorvan.balance.json", "{\"ret\":0,\"balance\":60}");
    // This is 2^32 + 5. The value arrives as "5" below, so only the low 32 bits are kept.
    jvm::setProperty("quorvan.balance.number", "4294967301");
    jvm::setProperty("quorvan.balance.extra", u8"추가");
    jvm::setProperty("quorvan.logout.code", "1");
    jvm::setProperty("quorvan.gameout.code", "1");
    // Marks a payment as running; the answer has to set it back to 0.
    g_Info.m_bItem_Process = 1;
    Orbelco_Payment();
    OrbelcoGetBalace();
    mirelLOGOUT();
    mirelGAMEOUT();
    // Nothing arrives inside the calls.
    EXPECT_EQ(g_Info.m_bItem_Process.load(), 1);
    EXPECT_EQ(g_CHK_SIG.load(), 0);
    // One queued answer for each of the four calls above. They run here, on the thread the fixture
    // made the GL thread.
    EXPECT_EQ(jvm::runQueued(), 4);
    EXPECT_EQ(g_Info.m_Item_Process_Index.load(), PAYMENT_PAID);
    EXPECT_EQ(g_Info.m_bItem_Process.load(), 0);
    EXPECT_EQ(g_CHK_SIG.load(), 1);
    EXPECT_EQ(g_Info.m_Balance, 60);
    EXPECT_STREQ(g_Info.m_Balance_Value, "5");
    EXPECT_STREQ(g_Info.m_Balance_Text, u8"추가");
    EXPECT_EQ(g_CHK_LogOut.load(), 1);
    EXPECT_EQ(g_CHK_GameOut.load(), 1);
    EXPECT_FALSE(Unbound_Call());
    // The balance of 60 goes to m_Balance alone and adds no stars.
    EXPECT_EQ(g_Info.Get_Star(), 0);
}

TEST_F(ShopEntryJniTest, TheActivityPlaysAStoreReceiptForThePayment) {
    // Items count from 1 and rows from 0, so item "3" gives row 2. Item "0" has no row: it leaves
    // -1 and the payment counts as failed.
    const struct {
        const char* item;
        int row;      // g_Receipt_Row after
        int result;   // payment result after
    } cases[] = {{"3", 2, PAYMENT_RECEIPT}, {"6", 5, PAYMENT_RECEIPT}, {"0", -1, PAYMENT_FAILED}};
    jvm::setProperty("quorvan.receipt", u8"영수증");
    jvm::setProperty("quorvan.receipt.signature", "sig");
    for (const auto& c : cases) {
        // Resets the flags so that each case is judged by its own answer and not by the one
        // before.
        Clear();
        jvm::setProperty("quorvan.receipt.item", c.item);
        g_Info.m_bItem_Process = 1;
        Orbelco_Payment();
        EXPECT_EQ(jvm::runQueued(), 1) << c.item;
        EXPECT_EQ(g_Receipt_Row.load(), c.row) << c.item;
        EXPECT_EQ(g_Info.m_Item_Process_Index.load(), c.result) << c.item;
        EXPECT_EQ(g_Info.m_bItem_Process.load(), 0) << c.item;
    }
    std::string r, s;
    Shop_Receipt_Copy(r, s);
    EXPECT_EQ(r, u8"영수증");
    EXPECT_EQ(s, "sig");
    EXPECT_FALSE(Unbound_Call());
}

TEST_F(ShopEntryJniTest, QueuedReceiptsAndPendingEndReachTheirEntries) {
    JNIEnv* env = jvm::env();
    auto callEntry = [env](const char* name, std::initializer_list<const char*> args) {
        jclass stringClass = env->FindClass("java/lang/String");
        jobjectArray rest = env->NewObjectArray(static_cast<jsize>(args.size()), stringClass, nullptr);
        jsize i = 0;
        for (const char* a : args) {
            jstring s = JniHelper::newStringUTF8(env, a);
            env->SetObjectArrayElement(rest, i++, s);
            // The array holds its own reference to the text, so the local one can go at once.
            env->DeleteLocalRef(s);
        }
        jstring n = JniHelper::newStringUTF8(env, name);
        const bool queued = jvm::callStaticBoolean(kQuorvan, "callEntry", "(Ljava/lang/String;[Ljava/lang/String;)Z", n, rest);
        env->DeleteLocalRef(n);
        env->DeleteLocalRef(rest);
        env->DeleteLocalRef(stringClass);
        return queued;
    };
    for (int item = 1; item <= 6; ++item) {
        const std::string name = "cppProcessForItem" + std::to_string(item);
        // A different text per item, so the copy read back must come from this call and not from
        // an earlier round.
        const std::string receipt = "R" + std::to_string(item);
        ASSERT_TRUE(callEntry(name.c_str(), {receipt.c_str(), "S"}));
        ASSERT_EQ(jvm::runQueued(), 1);
        EXPECT_EQ(g_Receipt_Row.load(), item - 1);
        std::string r, s;
        Shop_Receipt_Copy(r, s);
        EXPECT_EQ(r, receipt);
    }
    EXPECT_EQ(g_Info.m_Item_Process_Index.load(), PAYMENT_RECEIPT);
    ASSERT_TRUE(callEntry("cppSetPendingtoFalse", {}));
    ASSERT_TRUE(callEntry("cppCheckingItemListGet", {}));
    ASSERT_TRUE(callEntry("GameOut", {"3"}));
    EXPECT_EQ(jvm::runQueued(), 3);
    // The result was PAYMENT_RECEIPT before these three entries ran, so the end of the pending
    // state has replaced it.
    EXPECT_EQ(g_Info.m_Item_Process_Index.load(), PAYMENT_FAILED);
    // Code 3 leaves the flag at 0, while code 1 sets it to 1 in the test of the four answers.
    EXPECT_EQ(g_CHK_GameOut.load(), 0);
    EXPECT_FALSE(Unbound_Call());
}

TEST_F(ShopEntryJniTest, ShimsTakeNullAndLongStrings) {
    JNIEnv* env = jvm::env();
    // A null answer is no JSON: nothing changes.
    EXPECT_EQ(jvm::callStaticInt(kQuorvan, "OrbelcoGetBalanceReturn", kBalanceSig, nullptr, static_cast<jlong>(5), nullptr), 0);
    EXPECT_EQ(g_CHK_SIG.load(), 0);
    jstring json = JniHelper::newStringUTF8(env, "{\"ret\":0,\"balance\":3}");
    // Returns 0 just as the null answer did, so g_CHK_SIG is what tells an accepted answer from an
    // ignored one.
    EXPECT_EQ(jvm::callStaticInt(kQuorvan, "OrbelcoGetBalanceReturn", kBalanceSig, json, static_cast<jlong>(-1), nullptr), 0);
    EXPECT_EQ(g_CHK_SIG.load(), 1);
    EXPECT_STREQ(g_Info.m_Balance_Value, "-1");
    EXPECT_STREQ(g_Info.m_Balance_Text, "");

    const std::string longText(5000, 'q');
    jstring big = JniHelper::newStringUTF8(env, longText.c_str());
    jvm::callStaticVoid(kQuorvan, "cppProcessForItem5", kReceiptSig, big, nullptr);
    std::string r, s;
    Shop_Receipt_Copy(r, s);
    // The 5000 one-byte characters are cut to 511; the null signature passed with them becomes an
    // empty text.
    EXPECT_EQ(r.size(), 511u);
    EXPECT_EQ(s, "");
    EXPECT_EQ(g_Receipt_Row.load(), 4);

    // Called directly and not through the queue, so the results can be read without runQueued().
    EXPECT_EQ(jvm::callStaticInt(kQuorvan, "CHNPayment", "(I)I", 0), 0);
    EXPECT_EQ(g_Info.m_Item_Process_Index.load(), PAYMENT_PAID);
    EXPECT_EQ(jvm::callStaticInt(kQuorvan, "LogOut", "(I)I", 1), 0);
    EXPECT_EQ(g_CHK_LogOut.load(), 1);
    {
        // payCallBack hands its work to the GL thread: a frame runs it (no shop: nothing).
        engine::TestKit kit;
        // Returns 1, unlike the shims above, which return 0. The frame after it runs the posted
        // work while the kit is still alive.
        EXPECT_EQ(jvm::callStaticInt(kQuorvan, "payCallBack", "(I)I", 0), 1);
        kit.frame();
    }
    env->DeleteLocalRef(json);
    env->DeleteLocalRef(big);
}

}  // namespace
