// Arbitrary bytes as the reply to every request of the client, each through
// its own NET_ method and the request layer's frame reassembly (no socket: the
// bytes stand in for the server). Byte 0 picks the request (its index in the
// table below, modulo its size); byte 1 gives the read size (its low six bits:
// 1 to 63 bytes a read, 0 the whole reply at once) and, with its top bit set,
// writes the request's own packet type into the frame so that the reply gets
// past the type check; the rest is the reply frame. Whatever the reply, the
// request ends with one of its outcomes and the record stays whole.
#include <cstddef>
#include <cstdint>
#include <string>

#include "GL_Handover.h"
#include "Info.h"
#include "Mission_List_Request.h"
#include "Net_Request.h"
#include "Net_Server_Info.h"
#include "Scene_Action_Point.h"
#include "Scene_CHAR_Book.h"
#include "Scene_CHAR_Buy.h"
#include "Scene_CHAR_Select.h"
#include "Scene_Friend.h"
#include "Scene_Game_UI.h"
#include "Scene_MG_Score.h"
#include "Scene_Mission.h"
#include "Scene_Post.h"
#include "Scene_Rank.h"
#include "Scene_Rank_Sub.h"
#include "Scene_Ready.h"
#include "Scene_Result.h"
#include "Scene_School_Admission.h"
#include "Scene_Setting.h"
#include "Scene_Shop.h"
#include "Scene_Student_Rank.h"
#include "Scene_Title.h"
#include "Scene_White_Dog.h"
#include "Util_Core_Time.h"
#include "Util_Coupon_Box.h"
#include "Util_Proud_Box.h"
#include "engine/Director.h"

namespace {

// One object of each kind for the whole run, as a screen that was never shown:
// its requests run against it.
template <class T>
T& The() {
    static T* const object = new T();
    return *object;
}

struct Entry {
    const char* name;
    int (*run)();
};

// The request threads' exchanges, in a fixed order: seed files name their index.
const Entry kRequests[] = {
    {"game result", [] { return The<Scene_Result>().NET_GAME_RESULT(); }},
    {"result rank list", [] { return The<Scene_Result>().NET_RANK_LIST(); }},
    {"game start", [] { return The<Scene_Ready>().NET_GAME_START(); }},
    {"box buy", [] { return The<Scene_Ready>().NET_BOX_BUY(); }},
    {"mission pick", [] { return The<Scene_Mission>().NET_MISSION_PICK(); }},
    {"card rent", [] { return The<Scene_CHAR_Select>().NET_CARD_RENT(); }},
    {"mission list", [] { return The<Mission_List_Request>().NET_MISSION_LIST(); }},
    {"rank sub list", [] { return The<Scene_Rank_Sub>().NET_RANK_SUB_LIST(); }},
    {"lobby rank list", [] { return The<Scene_Rank>().NET_RANK_LIST(); }},
    {"school rank list", [] { return The<Scene_Rank>().NET_SCHOOL_RANK_LIST(); }},
    {"lobby option check", [] { return The<Scene_Rank>().NET_OPTION_CHK(); }},
    {"choco present", [] { return The<Scene_Rank>().NET_CHOCO_PRESENT(); }},
    {"choco present reward", [] { return The<Scene_Rank>().NET_CHOCO_PRESENT_REWARD(); }},
    {"lobby choco check", [] { return The<Scene_Rank>().NET_CHOCO_CHK(); }},
    {"review reward", [] { return The<Scene_Rank>().NET_REVIEW_REWARD(); }},
    {"random sale", [] { return The<Scene_Rank>().NET_RANDOM_SALE(); }},
    {"lobby profile", [] { return The<Scene_Rank>().NET_PROFILE(); }},
    {"game score page", [] { return The<Scene_MG_Score>().NET_MG_SCORE(); }},
    {"action pick", [] { return The<Scene_Action_Point>().NET_ACTION_PICK(); }},
    {"student rank list", [] { return The<Scene_Student_Rank>().NET_STUDENT_RANK_LIST(); }},
    {"student profile", [] { return The<Scene_Student_Rank>().NET_PROFILE(); }},
    {"student choco check", [] { return The<Scene_Student_Rank>().NET_CHOCO_CHK(); }},
    {"student option check", [] { return The<Scene_Student_Rank>().NET_OPTION_CHK(); }},
    {"student choco present", [] { return The<Scene_Student_Rank>().NET_CHOCO_PRESENT(); }},
    {"student school admission", [] { return The<Scene_Student_Rank>().NET_SCHOOL_ADMISSION(); }},
    {"school admission", [] { return The<Scene_School_Admission>().NET_SCHOOL_ADMISSION(); }},
    {"proud", [] { return The<Util_Proud_Box>().NET_PROUD(); }},
    {"friend box option check", [] { return The<Util_Proud_Box>().NET_OPTION_CHK(); }},
    {"post list", [] { return The<Scene_Post>().NET_POST_LIST(); }},
    {"post read", [] { return The<Scene_Post>().NET_POST_READ(); }},
    {"friend invite list", [] { return The<Scene_Friend>().NET_FRIEND_INVATE_LIST(); }},
    {"friend invite", [] { return The<Scene_Friend>().NET_FRIEND_INVATE(); }},
    {"love talk", [] { return The<Scene_White_Dog>().NET_LOVE_TALK(); }},
    {"love bonus", [] { return The<Scene_White_Dog>().NET_LOVE_BONUS(); }},
    {"shop product list", [] { return The<Scene_CHAR_Book>().NET_SHOP_PRODUCT_LIST(); }},
    {"card pack buy", [] { return The<Scene_CHAR_Book>().NET_CHAR_BUY(); }},
    {"card save", [] { return The<Scene_CHAR_Buy>().NET_CHAR_SAVE(); }},
    {"card intensify", [] { return The<Scene_CHAR_Buy>().NET_CHAR_INTEN(); }},
    {"card combine", [] { return The<Scene_CHAR_Buy>().NET_CHAR_COMBI(); }},
    {"slot expand", [] { return The<Scene_CHAR_Buy>().NET_SLOT_EXPEND(); }},
    {"card sell", [] { return The<Scene_CHAR_Buy>().NET_CHAR_SELL(); }},
    {"bag card buy", [] { return The<Scene_CHAR_Buy>().NET_CHAR_BUY(); }},
    {"shop money", [] { return The<Scene_Shop>().NET_SHOP_MONEY(); }},
    {"shop choco", [] { return The<Scene_Shop>().NET_SHOP_CHOCO(); }},
    {"shop jewel", [] { return The<Scene_Shop>().NET_SHOP_JEWEL(); }},
    {"shop jewel check", [] { return The<Scene_Shop>().NET_SHOP_JEWEL_CHK(); }},
    {"shop jewel channel", [] { return The<Scene_Shop>().NET_SHOP_JEWEL_CHN(); }},
    {"option", [] { return The<Scene_Setting>().NET_OPTION(); }},
    {"game out", [] { return The<Scene_Setting>().NET_GAMEOUT(); }},
    {"coupon list", [] { return The<Util_Coupon_Box>().NET_COUPON_LIST(); }},
    {"coupon check", [] { return The<Util_Coupon_Box>().NET_COUPON_CHK(); }},
    {"game time increase", [] { return The<Scene_Game_UI>().NET_GAME_TIME_INCREASE(); }},
    {"trend event", [] { return The<Scene_Game_UI>().NET_TREND_EVENT(); }},
    {"reversal ticket", [] { return The<Scene_Game_UI>().NET_REVERSAL_TICKET(); }},
    {"choco time check", [] { return The<Util_Core_Time>().NET_CHOCO_TIME_CHK(); }},
    {"user auth", [] { return The<Scene_Title>().NET_USER_AUTH(); }},
    {"user info", [] { return The<Scene_Title>().NET_USER_INFO(); }},
    {"jewel charge channel", [] { return The<Scene_Title>().NET_SHOP_JEWEL_CHK_CHN(); }},
    {"push info", [] { return The<Scene_Title>().NET_PUSH_INFO(); }},
    {"mission condition",
     [] {
         do_Socket_Mission_Complete(new MISSION_INFO());
         return 0;
     }},
};
constexpr size_t kCount = sizeof kRequests / sizeof kRequests[0];

std::string g_Reply;
int g_Chunk = 0;
bool g_Own_Type = false;

bool Give_Reply(unsigned short type, Net_Reply_Bytes& reply) {
    if (g_Own_Type && g_Reply.size() >= 4) {
        g_Reply[2] = static_cast<char>(type & 0xFF);
        g_Reply[3] = static_cast<char>(type >> 8);
    }
    reply.data = g_Reply.data();
    reply.size = static_cast<int>(g_Reply.size());
    reply.chunk = g_Chunk;
    return true;
}

// A fresh record of a player who has tables and cards, so that replies naming
// cards, games and levels reach the code that applies them.
void Base_Record() {
    Info& in = g_Info;
    const int definitions = 30, owned = 10, levels = 60;
    in.m_pCHAR_INFO = new CHAR_INFO[definitions]{};
    for (int i = 0; i < definitions; ++i) in.m_pCHAR_INFO[i].m_Index = i;
    in.m_CHAR_INFO_Count = definitions;
    in.m_pOWN_CHAR_INFO = new OWN_CHAR_INFO[in.m_CHAR_Slot_Max]{};
    for (int i = 0; i < owned; ++i)
        in.m_pOWN_CHAR_INFO[i] = OWN_CHAR_INFO{500 + i, static_cast<unsigned short>(i), 0};
    in.m_CHAR_Count = owned;
    in.m_CHAR_Slot = 50;
    in.m_pMG_PARAM = new MG_PARAM[Info::MG_COUNT]{};
    for (int g = 0; g < Info::MG_COUNT; ++g) in.m_pMG_PARAM[g].m_Game_ID = g;
    in.m_MG_PARAM_Count = Info::MG_COUNT;
    in.m_pExp_Table = new int[levels];
    for (int i = 0; i < levels; ++i) in.m_pExp_Table[i] = i * 100;
    in.m_Exp_Table_Count = levels;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // This thread is the GL thread too: steps handed over run at once or in
    // the frame run after each input.
    GL_Thread_Here();
    Set_Net_Reply_Source(Give_Reply);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 70000) return 0;
    const Entry& e = kRequests[data[0] % kCount];
    g_Chunk = data[1] & 0x3F;
    g_Own_Type = (data[1] & 0x80) != 0;
    g_Reply.assign(reinterpret_cast<const char*>(data + 2), size - 2);
    g_Info.Reset();
    Base_Record();
    const int outcome = e.run();
    if (outcome < Net_Request::OK || outcome > Net_Request::TIMEOUT) __builtin_trap();
    engine::Director::instance().mainLoop(0.f);
    return 0;
}
