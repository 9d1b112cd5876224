#include "Java_Entry.h"

#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "GL_Handover.h"
#include "Info.h"
#include "Java_Bridge.h"
#include "Text_Copy.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"

std::atomic<int> g_CHK_LogIn{0};
std::atomic<int> g_CHK_Push_Msg{0};
std::atomic<int> g_CHK_GameOut{0};
std::atomic<int> g_CHK_SIG{0};
std::atomic<int> g_CHK_CHN_Share_Result{0};

namespace {

const char* const kTag = "Java_Entry";

// Where a store-channel login token goes (the title screen's login).
void (*s_Fastra_Login)(const char* token) = nullptr;

Net_Info_Rank* Make_Row(const char* openId, const char* nickname, const char* picture) {
    Net_Info_Rank* row = new Net_Info_Rank();
    Copy_Text(row->m_Open_ID, openId);
    // The nickname keeps its last two bytes 0.
    Copy_Text(row->m_Nickname, static_cast<int>(sizeof row->m_Nickname) - 2, nickname);
    std::memset(row->m_Nickname + sizeof row->m_Nickname - 2, 0, 2);
    Copy_Text(row->m_Pic, picture);
    return row;
}

// Every entry point writes g_Info the same way: on the GL thread (which reads
// these fields without a lock and runs Info::Reset), under the record mutex
// (request threads read the friend rows and the login texts), with its flag
// raised last. The texts are copied here, on the Java thread.
void Hand_Over(std::function<void()> write) {
    Run_On_GL_Thread([write = std::move(write)] {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        write();
    });
}

std::string Text_Of(const char* s) { return s ? std::string(s) : std::string(); }

}  // namespace

void Java_Entry_Hand_Over(std::function<void()> write) { Hand_Over(std::move(write)); }

bool Java_Entry_LogIn(int result, const char* const texts[7]) {
    if (result != 1 || !texts) {
        QV_LOGD(kTag, "LogIn: result %d, login failed", result);
        Hand_Over([] { g_CHK_LogIn.store(10, std::memory_order_release); });
        return false;
    }
    const std::string openId = info_PlatFormName + "_" + Text_Of(texts[0]);
    if (!Text_Fits(g_Info.m_Open_ID, openId.c_str())) {
        QV_LOGE(kTag, "LogIn: open id of %zu bytes does not fit, login failed", openId.size());
        Hand_Over([] { g_CHK_LogIn.store(10, std::memory_order_release); });
        return false;
    }
    std::vector<std::string> slots;
    for (int i = 0; i < 6; ++i) slots.push_back(Text_Of(texts[i + 1]));
    // The open id is part of the login record: only its length goes to the log.
    QV_LOGD(kTag, "openid: (%zu bytes)", openId.size());
    Hand_Over([openId, slots] {
        Copy_Text(g_Info.m_Open_ID, openId.c_str());
        for (int i = 0; i < 6; ++i) Copy_Text(g_Info.m_Login_Info[i], slots[static_cast<size_t>(i)].c_str());
        g_CHK_LogIn.store(1, std::memory_order_release);
    });
    return true;
}

bool Java_Entry_Friend(int kind, const char* openId, const char* nickname, const char* picture) {
    if (kind != 0 && kind != 1) {
        QV_LOGD(kTag, "Friend: kind %d ignored", kind);
        return false;
    }
    Hand_Over([kind, id = Text_Of(openId), nick = Text_Of(nickname), pic = Text_Of(picture)] {
        if (kind == 0) {
            g_Info.m_Friend_List.Add(Make_Row(id.c_str(), nick.c_str(), pic.c_str()));
            g_Info.m_Friend_Rank_List.Add(Make_Row(id.c_str(), nick.c_str(), pic.c_str()));
        } else {
            g_Info.m_Invite_List.Add(Make_Row(id.c_str(), nick.c_str(), pic.c_str()));
        }
    });
    return true;
}

bool Java_Entry_PushMsg(const char* text) {
    if (!text) {
        QV_LOGE(kTag, "PushMsg: no text, dropped");
        return false;
    }
    if (!Text_Fits(g_Info.m_Push_Msg, text)) {
        QV_LOGE(kTag, "PushMsg: text of %zu bytes too long, dropped", std::strlen(text));
        return false;
    }
    Hand_Over([copy = std::string(text)] {
        Copy_Text(g_Info.m_Push_Msg, copy.c_str());
        g_CHK_Push_Msg.store(1, std::memory_order_release);
    });
    return true;
}

int Java_Entry_SetNickName(const char* name) {
    Hand_Over([copy = Text_Of(name)] { Copy_Text(g_Info.m_Nickname, copy.c_str()); });
    return 1;
}

void Result_CHN_Share_Result(int code) {
    QV_LOGD("QV", "JX : Java_com_orbelco_brqs_dorvelta_Quorvan_CHN_ShareResult !!");
    g_CHK_CHN_Share_Result.store(code, std::memory_order_release);
}

void Show_CHN_Share_Result() {
    const int code = g_CHK_CHN_Share_Result.exchange(0, std::memory_order_acq_rel);
    if (code == 0) return;
    if (code == 1)
        engine::MessageBox::show("ALARM", "NetworkErr");
    else if (code == 2)
        engine::MessageBox::show("打开浏览器失败", " ");
    else
        engine::MessageBox::show("ALARM", "ERROR!!");
}

int Java_Entry_FastraLogin(const char* token) {
    if (!token) {
        QV_LOGE(kTag, "fastraLogin: no token, dropped");
        return 1;
    }
    // The request and its target are engine objects: made on the GL thread.
    std::string copy(token);
    Run_On_GL_Thread([copy]() {
        if (s_Fastra_Login)
            s_Fastra_Login(copy.c_str());
        else
            QV_LOGE(kTag, "fastraLogin: no login to hand the token to, dropped");
    });
    return 1;
}

void Java_Entry_Set_Fastra_Login(void (*login)(const char* token)) { s_Fastra_Login = login; }
