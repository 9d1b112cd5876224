#pragma once
// What the Java side reports about payments, store receipts, logout and game
// out. The JNI shims in jni/Quorvan_Shop_Jni.cpp call these; they may run on
// any thread. Each checks and copies what it got at once and hands the write
// to the GL thread (Java_Entry_Hand_Over: inline when called on it, under the
// record mutex), data first and flag last, so the shop's and the title's
// per-frame updates see complete data behind every flag. Nothing here grants
// jewels: the game server does, in its reply to the charge or receipt request.
#include <atomic>
#include <string>

// Which request the platform balance is for: the shop sets 117 before it asks
// and puts it back to 0 once it has sent that request.
extern std::atomic<int> g_CHK_SIG_ID;
// 1: the platform logout is done (the settings screen clears it).
extern std::atomic<int> g_CHK_LogOut;
// The row (0..5) of the last store receipt, -1 none: kept apart from the
// payment result, which only says how the payment ended.
extern std::atomic<int> g_Receipt_Row;

// g_Info.m_Item_Process_Index (the payment result) values.
enum Payment_Result {
    PAYMENT_FAILED = -1,   // failed, or ended without an item
    PAYMENT_PAID = 1,      // the platform took the money: ask for the balance
    PAYMENT_RECEIPT = 10,  // a store receipt arrived (its row in g_Receipt_Row)
};

// The receipt and signature of the last store purchase, at most 511 bytes each.
constexpr int kReceipt_Size = 512;
// A copy of both, taken under their lock (for the receipt request).
void Shop_Receipt_Copy(std::string& receipt, std::string& signature);

// The platform payment ended: code 0 paid, anything else failed. Clears the
// payment busy flag last. Returns 0.
int Shop_Entry_CHNPayment(int code);

// The platform balance answer: json {"ret":0,"balance":N} (ints), the 64-bit
// number (its low 32 bits become the balance number text) and the extra text.
// A "ret" other than 0 raises g_CHK_SIG 10; "ret" 0 with an int "balance"
// stores the balance and both texts and raises g_CHK_SIG 1; anything else
// (not JSON, a key missing or of another type) changes nothing. The texts are
// logged by length only. Returns 0.
int Shop_Entry_OrbelcoGetBalanceReturn(const char* json, long long number, const char* extra);

// The end of a web payment: code 1 asks the web service how many jewels it
// gave, any other code gives the shop its input back (on the GL thread). Returns 1.
int Shop_Entry_PayCallBack(int code);

// Store item 1..6 was bought: receipt and signature stored (cut to 511 bytes),
// the row kept, payment result PAYMENT_RECEIPT, busy flag cleared last.
// Other item numbers are refused.
void Shop_Entry_Process_Item(int item, const char* receipt, const char* signature);
// The store's item list is available (only logged).
void Shop_Entry_Checking_Item_List_Get();
// The purchase ended without an item: result failed, busy flag cleared.
void Shop_Entry_Set_Pending_False();

// Value 1 raises g_CHK_LogOut / g_CHK_GameOut; other values change nothing. Return 0.
int Shop_Entry_LogOut(int value);
int Shop_Entry_GameOut(int value);
