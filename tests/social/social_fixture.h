#pragma once
// What the mailbox and friend-invitation tests share: the lobby's side-screen
// fixture, a small card table, owned cards and friend rows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "GL_Handover.h"
#include "Game_Test_Fixture.h"
#include "Info.h"
#include "Net_Info_Rank.h"
#include "Net_Server_Info.h"
#include "Own_Cards.h"
#include "Scene_Base.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/MessageBox.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/TestKit.h"
#include "lobby/side_screen_fixture.h"
#include "peers/Game_Server_Peer.h"

namespace social_test {

using side_test::ECHO;
using side_test::ME;
// Card definitions 0 to 19 in the record's card table.
constexpr int kDefinitions = 20;

// The card table the card effects and the owned cards name (freed by the record's reset).
inline void Install_Card_Table() {
    auto* table = new CHAR_INFO[kDefinitions]();
    for (int i = 0; i < kDefinitions; ++i) {
        table[i].m_Index = i;
        std::snprintf(table[i].m_Pic, sizeof table[i].m_Pic, "Card_%02d(168x236).png", i);
        table[i].m_Rect_W = 168;
        table[i].m_Rect_H = 236;
    }
    g_Info.m_pCHAR_INFO = table;
    g_Info.m_CHAR_INFO_Count = kDefinitions;
}

// n owned cards (unique ids 100..) in a bag of capacity.
inline void Own(int n, int capacity) {
    Own_Cards::Set_Capacity(capacity);
    Own_Cards::Block block;
    for (int i = 0; i < n; ++i) block.m_Cards.push_back({100 + i, static_cast<unsigned short>(i % kDefinitions), 0});
    Own_Cards::Replace(block);
}

inline Net_Info_Rank* Friend_Row(int play, const char* openId, const char* nick, const char* pic = "") {
    auto* f = new Net_Info_Rank();
    f->m_Play_Index = play;
    std::snprintf(f->m_Open_ID, sizeof f->m_Open_ID, "%s", openId);
    std::snprintf(f->m_Nickname, sizeof f->m_Nickname, "%s", nick);
    std::snprintf(f->m_Pic, sizeof f->m_Pic, "%s", pic);
    return f;
}

// The lobby's side-screen fixture (shared layers, fake clock, loopback
// server, record reset around each test) with a card table, the back-scene
// globals and the message boxes put back, and taps on menu items.
class Social : public side_test::Side {
protected:
    void SetUp() override {
        m_GL_Before = GL_Thread();
        Side::SetUp();
        gp_Util_Alarm_Box->setVisible(false);
        Install_Card_Table();
        m_Back_Post = g_Back_Scene_ID_Post;
        m_Back_Friend = g_Back_Scene_ID_Friend;
        engine::MessageBox::clear();
    }
    void TearDown() override {
        Side::TearDown();
        g_Back_Scene_ID_Post = m_Back_Post;
        g_Back_Scene_ID_Friend = m_Back_Friend;
        engine::MessageBox::clear();
        GL_Thread_Set(m_GL_Before);
    }

    // A real tap on a menu item, its release animation run out.
    void Tap(engine::MenuItem* item) {
        m_Kit.tapAtGL(item->convertToWorldSpaceAR(engine::Point(0, 0)));
        m_Kit.seconds(0.1f);
    }
    // A popup's button once the popup has grown, and the closing run out.
    void Tap_In_Popup(engine::MenuItem* item) {
        m_Kit.seconds(0.25f);
        Tap(item);
        m_Kit.seconds(0.25f);
    }
    // A button of the alarm box once it has grown.
    void Tap_Alarm(engine::MenuItem* button) {
        m_Kit.seconds(0.15f);
        Tap(button);
    }
    // Makes and runs a screen of class T in slot, and waits for the request it opens with.
    template <class T>
    T* Run_Screen(T*& slot) {
        slot = T::create();
        m_Kit.runInScene(slot);
        Settle_Screen(slot);
        return slot;
    }
    // Frames while the screen's request runs, then a few more.
    template <class T>
    void Settle_Screen(T* screen) {
        Settle([this, screen] { return Running<T>() == screen && screen->Request_Running(); });
    }
    // The frames of the requests of this type the server received, in order.
    std::vector<std::string> Frames(unsigned short type) const {
        std::vector<std::string> out;
        for (const peers::Peer_Request& r : m_Peer.Requests())
            if (r.m_Type == type) out.push_back(r.m_Frame);
        return out;
    }
    static bool Alarm(int kind, int type) {
        return gp_Util_Alarm_Box->isVisible() && gp_Util_Alarm_Box->Get_Kind() == kind &&
               gp_Util_Alarm_Box->Get_Packet_Type() == type;
    }

private:
    std::thread::id m_GL_Before;
    int m_Back_Post = 2;
    int m_Back_Friend = 2;
};

}  // namespace social_test
