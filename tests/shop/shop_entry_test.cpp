// The payment, receipt, logout and game-out entry points of the Java side:
// what each stores and raises for good, empty, over-long and malformed input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GL_Handover.h"
#include "Info.h"
#include "Java_Entry.h"
#include "Shop_Java_Entry.h"
#include "shop/Shop_Entry_Flags.h"
#include "engine/Log.h"

namespace {

// Calls the Java side's entry points directly and checks what they leave in g_Info, in the atomic
// flags, in the stored receipt and in the log. No screen or server takes part. All of that state
// is global, so the fixture clears it before and after each test and makes the test's thread the
// GL thread, which lets a result be checked right after the call.
class ShopEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Called on the GL thread: each entry stores at once.
        m_GL_Before = GL_Thread();
        GL_Thread_Here();
        g_Info.Reset();
        Clear();
        engine::setLogWatcher([this](const std::string& line) { m_Log.push_back(line); });
    }
    void TearDown() override {
        // Taken out first, because the watcher holds a pointer to this fixture and the call below
        // writes to the log.
        engine::setLogWatcher(nullptr);
        // Replaces the stored receipt and signature with empty texts. The call also sets a row and
        // a payment result, so the flags and g_Info are cleared after it.
        Shop_Entry_Process_Item(1, "", "");
        Clear();
        g_Info.Reset();
        GL_Thread_Set(m_GL_Before);
    }
    static void Clear() { Clear_Shop_Entry_Flags(); }
    // Searches the lines since the start of the test; m_Log is not emptied between steps, so a
    // match may come from an earlier one.
    bool Logged(const std::string& part) const {
        for (const std::string& l : m_Log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> m_Log;
    std::thread::id m_GL_Before;
};

TEST_F(ShopEntryTest, PaymentResultIsStoredBeforeTheBusyFlagFalls) {
    const struct {
        int code;
        // Code 0 alone counts as paid here; a positive and a negative code both give the failed
        // result.
        int result;
    } cases[] = {{0, PAYMENT_PAID}, {1, PAYMENT_FAILED}, {-3, PAYMENT_FAILED}};
    for (const auto& c : cases) {
        g_Info.m_bItem_Process = 1;
        // A value that no case expects, so that a result left unwritten is noticed.
        g_Info.m_Item_Process_Index = 77;
        EXPECT_EQ(Shop_Entry_CHNPayment(c.code), 0);
        EXPECT_EQ(g_Info.m_Item_Process_Index.load(), c.result) << c.code;
        EXPECT_EQ(g_Info.m_bItem_Process.load(), 0) << c.code;
        // The Java side's word grants nothing.
        EXPECT_EQ(g_Info.Get_Star(), 0);
    }
}

TEST_F(ShopEntryTest, BalanceAnswerNeedsRetZeroAndAnIntBalance) {
    const std::string longExtra(300, 'x');
    struct Case {
        const char* name;
        const char* json;
        long long number;
        const char* extra;
        int sig;           // g_CHK_SIG after (0: unchanged)
        int balance;       // g_Info.m_Balance after
        const char* value; // balance number text after
        size_t extraLen;   // balance extra text length after
    };
    // Signal 1 needs a whole-number ret of 0 together with a whole-number balance. A ret other
    // than 0 gives 10, and malformed input leaves the signal alone. The number is cut to its low
    // 32 bits and read as signed: 4294967296 is 2 to the power of 32 and becomes 0, while
    // 4294967295 has all 32 bits set and becomes -1. Of the 300 characters of extra text 127 are
    // kept.
    const Case cases[] = {
        {"paid", "{\"ret\":0,\"balance\":60}", 5, "sig", 1, 60, "5", 3},
        {"zero balance", "{\"ret\":0,\"balance\":0}", 0, "", 1, 0, "0", 0},
        {"only the low 32 bits", "{\"ret\":0,\"balance\":1}", 4294967296LL, "e", 1, 1, "0", 1},
        {"low bits signed", "{\"ret\":0,\"balance\":1}", 4294967295LL, "e", 1, 1, "-1", 1},
        {"over-long extra is cut", "{\"ret\":0,\"balance\":9}", 7, longExtra.c_str(), 1, 9, "7", 127},
        {"refused", "{\"ret\":3,\"msg\":\"token expired\"}", 5, "sig", 10, -1, "", 0},
        {"refused without msg", "{\"ret\":1}", 5, "sig", 10, -1, "", 0},
        {"not json", "balance=60", 5, "sig", 0, -1, "", 0},
        {"empty", "", 5, "sig", 0, -1, "", 0},
        {"null", nullptr, 5, "sig", 0, -1, "", 0},
        {"no ret", "{\"balance\":60}", 5, "sig", 0, -1, "", 0},
        {"ret as text", "{\"ret\":\"0\",\"balance\":60}", 5, "sig", 0, -1, "", 0},
        {"no balance", "{\"ret\":0}", 5, "sig", 0, -1, "", 0},
        {"balance as text", "{\"ret\":0,\"balance\":\"60\"}", 5, "sig", 0, -1, "", 0},
        {"not an object", "[0,60]", 5, "sig", 0, -1, "", 0},
    };
    for (const Case& c : cases) {
        g_Info.Reset();
        // Starting from -1 tells an untouched balance apart from a real balance of 0.
        g_Info.m_Balance = -1;
        g_CHK_SIG = 0;
        // The return value is 0 for refused and malformed answers too, so the outcome can be read
        // only from the signal and the fields.
        EXPECT_EQ(Shop_Entry_OrbelcoGetBalanceReturn(c.json, c.number, c.extra), 0) << c.name;
        EXPECT_EQ(g_CHK_SIG.load(), c.sig) << c.name;
        EXPECT_EQ(g_Info.m_Balance, c.balance) << c.name;
        EXPECT_STREQ(g_Info.m_Balance_Value, c.value) << c.name;
        EXPECT_EQ(std::strlen(g_Info.m_Balance_Text), c.extraLen) << c.name;
        EXPECT_EQ(g_Info.Get_Star(), 0) << c.name;
    }
}

TEST_F(ShopEntryTest, BalanceTextsGoToTheLogByLengthOnly) {
    Shop_Entry_OrbelcoGetBalanceReturn("{\"ret\":0,\"balance\":60}", 123456789, "secret-token-xyz");
    EXPECT_TRUE(Logged("JX PAYMENT : BALANCE => 60"));
    // The length of the extra text, 16 characters, is logged in its place; the loop below makes
    // sure that neither the text nor the number appears in any line.
    EXPECT_TRUE(Logged("(16 bytes)"));
    for (const std::string& l : m_Log) {
        EXPECT_EQ(l.find("secret-token-xyz"), std::string::npos) << l;
        EXPECT_EQ(l.find("123456789"), std::string::npos) << l;
    }
}

TEST_F(ShopEntryTest, EachReceiptKeepsItsRowApartFromThePaymentResult) {
    for (int item = 1; item <= 6; ++item) {
        g_Info.m_bItem_Process = 1;
        const std::string receipt = "receipt-" + std::to_string(item);
        const std::string signature = "sig-" + std::to_string(item);
        Shop_Entry_Process_Item(item, receipt.c_str(), signature.c_str());
        // Items count from 1 and rows from 0, so items 1 to 6 fill rows 0 to 5.
        EXPECT_EQ(g_Receipt_Row.load(), item - 1);
        // Item 2 is row 1, never the "paid" result that would ask for the balance.
        EXPECT_EQ(g_Info.m_Item_Process_Index.load(), PAYMENT_RECEIPT) << item;
        EXPECT_EQ(g_Info.m_bItem_Process.load(), 0);
        std::string r, s;
        Shop_Receipt_Copy(r, s);
        EXPECT_EQ(r, receipt);
        EXPECT_EQ(s, signature);
        EXPECT_TRUE(Logged("ccp call for item" + std::to_string(item) + " success"));
        EXPECT_FALSE(Logged(receipt));
    }
}

TEST_F(ShopEntryTest, ReceiptsAreCutToTheirFieldsAndNullIsEmpty) {
    const std::string longReceipt(2000, 'r');
    std::string utf8;
    // The character takes three bytes in UTF-8. A cut at 511 bytes would split one, so the text
    // ends after 170 whole characters, at 510 bytes, while the one-byte receipt text uses all 511.
    for (int i = 0; i < 200; ++i) utf8 += u8"가";  // 600 bytes
    Shop_Entry_Process_Item(3, longReceipt.c_str(), utf8.c_str());
    std::string r, s;
    Shop_Receipt_Copy(r, s);
    EXPECT_EQ(r.size(), 511u);
    EXPECT_EQ(s.size(), 510u);  // 170 whole characters
    // Null replaces the texts of the call before with empty ones instead of leaving them in place,
    // and the row still moves on to 3.
    Shop_Entry_Process_Item(4, nullptr, nullptr);
    Shop_Receipt_Copy(r, s);
    EXPECT_EQ(r, "");
    EXPECT_EQ(s, "");
    EXPECT_EQ(g_Receipt_Row.load(), 3);
}

TEST_F(ShopEntryTest, ItemNumbersOutsideOneToSixAreRefused) {
    Shop_Entry_Process_Item(2, "kept", "kept");
    g_Info.m_bItem_Process = 1;
    // The numbers just outside the range and a negative one. A refused call changes neither
    // receipt nor row, and the busy flag stays up, so the payment is still open.
    for (int item : {0, 7, -1}) {
        Shop_Entry_Process_Item(item, "new", "new");
        std::string r, s;
        Shop_Receipt_Copy(r, s);
        EXPECT_EQ(r, "kept") << item;
        EXPECT_EQ(g_Receipt_Row.load(), 1) << item;
        EXPECT_EQ(g_Info.m_bItem_Process.load(), 1) << item;
    }
}

TEST_F(ShopEntryTest, PendingFalseEndsThePaymentAsFailed) {
    g_Info.m_bItem_Process = 1;
    // Starts from the paid result, to show that ending the payment overwrites even that.
    g_Info.m_Item_Process_Index = PAYMENT_PAID;
    Shop_Entry_Set_Pending_False();
    EXPECT_EQ(g_Info.m_Item_Process_Index.load(), PAYMENT_FAILED);
    EXPECT_EQ(g_Info.m_bItem_Process.load(), 0);
    // This entry shows up in the log but leaves the payment result as it was.
    Shop_Entry_Checking_Item_List_Get();
    EXPECT_TRUE(Logged("ccp call for get ok to true"));
    EXPECT_EQ(g_Info.m_Item_Process_Index.load(), PAYMENT_FAILED);
}

TEST_F(ShopEntryTest, LogOutAndGameOutTakeOnlyOne) {
    for (int v : {0, 2, -1, 100}) {
        EXPECT_EQ(Shop_Entry_LogOut(v), 0);
        EXPECT_EQ(Shop_Entry_GameOut(v), 0);
        EXPECT_EQ(g_CHK_LogOut.load(), 0) << v;
        EXPECT_EQ(g_CHK_GameOut.load(), 0) << v;
    }
    // The two flags are raised one after the other to show that a logout does not also raise the
    // game-out flag.
    Shop_Entry_LogOut(1);
    EXPECT_EQ(g_CHK_LogOut.load(), 1);
    EXPECT_EQ(g_CHK_GameOut.load(), 0);
    Shop_Entry_GameOut(1);
    EXPECT_EQ(g_CHK_GameOut.load(), 1);
}

}  // namespace
