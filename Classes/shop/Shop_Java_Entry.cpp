/*
 * Turns what the Java side reports into values and flags for the GL thread to poll. An entry point
 * checks its arguments on the calling thread, copies any text it keeps, and hands over a closure
 * that does the writing. Payment endings and receipts lower the busy flag in g_Info, while
 * balance, logout and game-out answers raise flags of their own. The receipt and signature also
 * have their own mutex, because Shop_Receipt_Copy serves a request that runs on another thread.
 */
#include "Shop_Java_Entry.h"

#include <json/json.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "GL_Handover.h"
#include "Info.h"
#include "Java_Entry.h"
#include "Json_Parse.h"
#include "Scene_Shop.h"
#include "Text_Copy.h"
#include "engine/Log.h"

std::atomic<int> g_CHK_SIG_ID{0};
std::atomic<int> g_CHK_LogOut{0};
std::atomic<int> g_Receipt_Row{-1};

namespace {

const char* const kTag = "Scene_Shop";

// The receipt and signature, written by the Java side, read by the receipt request.
std::mutex s_Receipt_Mutex;
// Touch both buffers only under s_Receipt_Mutex, so that a reader gets a receipt and signature
// from the same purchase.
char g_RECEIPT[kReceipt_Size];
char g_SIGNATURE[kReceipt_Size];

size_t Length(const char* s) { return s ? std::strlen(s) : 0; }

// The shop acts when it sees the busy flag down: the result goes first.
void End_Payment(int result) {
    Java_Entry_Hand_Over([result] {
        // The result can be stored relaxed because the release store of the flag publishes it: a
        // reader that loads the flag with acquire and finds 0 also sees this result.
        g_Info.m_Item_Process_Index.store(result, std::memory_order_relaxed);
        g_Info.m_bItem_Process.store(0, std::memory_order_release);
    });
}

// "ret" and "balance" of the balance answer, both ints; false for anything else.
struct Balance_Answer {
    // Stays -1 when "ret" can't be read, so an unreadable answer is never taken for a success, in
    // which ret is 0.
    int ret = -1;
    int balance = 0;
    std::string msg;
};

// True means the answer was readable, not that the query succeeded. {"ret":3,"msg":"x"} gives true
// with ret 3 and the message, while {"ret":0} gives false because the balance is missing. A quoted
// number such as "5" fails isInt and is refused too.
bool Parse_Balance(const char* json, Balance_Answer& out) {
    if (!json) return false;
    Json::Value root;
    if (!Json_Parse(json, std::strlen(json), root) || !root.isObject()) return false;
    if (!root.isMember("ret") || !root["ret"].isInt()) return false;
    out.ret = root["ret"].asInt();
    if (out.ret != 0) {
        if (root.isMember("msg") && root["msg"].isString()) out.msg = root["msg"].asString();
        return true;
    }
    if (!root.isMember("balance") || !root["balance"].isInt()) return false;
    out.balance = root["balance"].asInt();
    return true;
}

}  // namespace

void Shop_Receipt_Copy(std::string& receipt, std::string& signature) {
    std::lock_guard<std::mutex> lock(s_Receipt_Mutex);
    // The length is bounded at 511, so the read stays inside the buffer whatever it holds.
    receipt.assign(g_RECEIPT, strnlen(g_RECEIPT, sizeof g_RECEIPT - 1));
    signature.assign(g_SIGNATURE, strnlen(g_SIGNATURE, sizeof g_SIGNATURE - 1));
}

int Shop_Entry_CHNPayment(int code) {
    if (code == 0) QV_LOGD(kTag, "JX : Java_com_orbelco_brqs_dorvelta_Quorvan_CHN_Payment!!");
    End_Payment(code == 0 ? PAYMENT_PAID : PAYMENT_FAILED);
    return 0;
}

int Shop_Entry_OrbelcoGetBalanceReturn(const char* json, long long number, const char* extra) {
    // Only the low 32 bits of the number are printed, as a signed value.
    char numberText[sizeof g_Info.m_Balance_Value];
    // Going through unsigned first keeps the bit pattern: 4294967297 prints as "1" and 4294967295
    // as "-1".
    std::snprintf(numberText, sizeof numberText, "%ld", static_cast<long>(static_cast<int32_t>(static_cast<uint64_t>(number))));
    Balance_Answer answer;
    if (!Parse_Balance(json, answer)) {
        QV_LOGE(kTag, "JX PAYMENT : fail");
    } else if (answer.ret != 0) {
        QV_LOGD(kTag, "JX PAYMENT : MSG => %s", answer.msg.c_str());
        Java_Entry_Hand_Over([] { g_CHK_SIG.store(10, std::memory_order_release); });
    } else {
        QV_LOGD(kTag, "JX PAYMENT : BALANCE => %d", answer.balance);
        // Request 117 sends these: written whole, before the flag.
        Java_Entry_Hand_Over([balance = answer.balance, number = std::string(numberText), text = std::string(extra ? extra : "")] {
            // The texts arrive here as string copies because this may run after the entry point
            // has returned, when numberText no longer exists.
            g_Info.m_Balance = balance;
            Copy_Text(g_Info.m_Balance_Value, number.c_str());
            Copy_Text(g_Info.m_Balance_Text, text.c_str());
            g_CHK_SIG.store(1, std::memory_order_release);
        });
    }
    // The balance texts are payment tokens: their lengths only.
    QV_LOGD(kTag, "JX : %d -  (%zu bytes) - (%zu bytes)", answer.ret == 0 ? answer.balance : 0, std::strlen(numberText), Length(extra));
    return 0;
}

int Shop_Entry_PayCallBack(int code) {
    // It sends a web request and may change the shop: both on the GL thread.
    Run_On_GL_Thread([code] { Scene_Shop::Pay_Call_Back(code); });
    return 1;
}

void Shop_Entry_Process_Item(int item, const char* receipt, const char* signature) {
    // Checked before anything is stored, so a refused item leaves the previous receipt and row as
    // they were.
    if (item < 1 || item > 6) {
        QV_LOGE(kTag, "store item %d does not exist: receipt dropped", item);
        return;
    }
    QV_LOGD(kTag, "ccp call for item%d success", item);
    Java_Entry_Hand_Over([item, r = std::string(receipt ? receipt : ""), sig = std::string(signature ? signature : "")] {
        {
            std::lock_guard<std::mutex> lock(s_Receipt_Mutex);
            // Cleared first so that no tail of a longer earlier receipt stays behind a shorter new
            // one.
            std::memset(g_RECEIPT, 0, sizeof g_RECEIPT);
            std::memset(g_SIGNATURE, 0, sizeof g_SIGNATURE);
            Copy_Text(g_RECEIPT, r.c_str());
            Copy_Text(g_SIGNATURE, sig.c_str());
        }
        // Items count from 1 and rows from 0, so item 3 becomes row 2. The release store of the
        // busy flag below publishes this row together with the result.
        g_Receipt_Row.store(item - 1, std::memory_order_relaxed);
        g_Info.m_Item_Process_Index.store(PAYMENT_RECEIPT, std::memory_order_relaxed);
        g_Info.m_bItem_Process.store(0, std::memory_order_release);
    });
}

void Shop_Entry_Checking_Item_List_Get() { QV_LOGD(kTag, "ccp call for get ok to true"); }

void Shop_Entry_Set_Pending_False() {
    QV_LOGD(kTag, "ccp call for set pending false");
    End_Payment(PAYMENT_FAILED);
}

int Shop_Entry_LogOut(int value) {
    if (value == 1) Java_Entry_Hand_Over([] { g_CHK_LogOut.store(1, std::memory_order_release); });
    return 0;
}

int Shop_Entry_GameOut(int value) {
    if (value == 1) Java_Entry_Hand_Over([] { g_CHK_GameOut.store(1, std::memory_order_release); });
    return 0;
}
