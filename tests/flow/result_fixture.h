#pragma once
// What the result screen tests share: a player record after one game, the
// shared layers the title screen would have made, the fake clock, a loopback
// game server and the reply frames of the two requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Game_Test_Fixture.h"
#include "GL_Handover.h"
#include "Info.h"
#include "Java_Entry.h"
#include "Menu_Ex.h"
#include "Net_Info_Rank.h"
#include "Net_Server_Info.h"
#include "Scene_Base.h"
#include "Scene_Game_UI.h"
#include "Scene_Result.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/MessageBox.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/TestKit.h"
#include "peers/Game_Server_Peer.h"

namespace result_test {

using peers::Peer_Frame;
using peers::Peer_Reply;
using game_test_fixture::Use_Servers;

struct Friend {
    int play, group, score;
    const char* nick;
};

class Result : public ::testing::Test {
protected:
    static constexpr int kMe = 0x01020304;

    void SetUp() override {
        GL_Thread_Here();
        game_test_fixture::Make_Alarm_Layers();
        gp_Util_Alarm_Box->setVisible(false);
        g_Info.Reset();
        g_Info.m_Play_Index = kMe;
        g_Info.m_Group_Index = 7;
        g_Info.m_Echo_Byte = 0x5A;
        g_Info.m_Rent_Play_Index = -1;
        g_Info.m_Rent_Group_Index = -1;
        g_Info.m_Lv = 9;
        g_Info.m_fExp_Rate = 0.5f;
        g_Info.m_fMoney_Rate = 0.2f;
        g_Info.m_Event_Type = 0;
        g_Info.Set_Last_Game_ID(2);
        g_Info.Set_Last_Game_Score(1000);
        g_bItem_Exp_Bonus = g_bItem_Money_Bonus = false;
        g_CHK_Game_Result = 0;
        g_CHK_CHN_Share_Result.store(0);
        engine::MessageBox::clear();
        engine::SoundEngine::instance().reset();
    }
    void TearDown() override {
        game_test_fixture::Leave_Screen_And_Server(m_Kit, m_Peer);
        g_Info.Reset();
    }

    void Serve() {
        const int port = m_Peer.Listen();
        ASSERT_NE(port, 0);
        Use_Servers({port});
    }
    void Answer(unsigned short type, const std::string& bytes) {
        m_Peer.On(type, [bytes](const peers::Peer_Request&) { return Peer_Reply::Answer(bytes); });
    }

    // The friend list in ranking order (the player's own entry among them).
    static void Friends(const std::vector<Friend>& rows) {
        for (const Friend& f : rows) {
            auto* r = new Net_Info_Rank();
            r->m_Play_Index = f.play;
            r->m_Group_Index = f.group;
            r->m_Score = f.score;
            std::snprintf(r->m_Nickname, sizeof(r->m_Nickname), "%s", f.nick);
            g_Info.m_Friend_List.Add(r);
        }
    }
    // An experience table where level L starts at L * 100 (so m_Exp 900 is level 9).
    static void Exp_Table(int levels) {
        g_Info.m_pExp_Table = new int[levels];
        for (int i = 0; i < levels; ++i) g_Info.m_pExp_Table[i] = i * 100;
        g_Info.m_Exp_Table_Count = levels;
    }

    // Card definitions 0..n-1 with (Money, experience) bonuses as fractions, and
    // n owned cards with unique ids 500 + definition index.
    static void Cards(const std::vector<std::pair<float, float>>& bonuses) {
        const int n = static_cast<int>(bonuses.size());
        g_Info.m_pCHAR_INFO = new CHAR_INFO[n]{};
        g_Info.m_CHAR_INFO_Count = n;
        g_Info.m_pOWN_CHAR_INFO = new OWN_CHAR_INFO[std::max(n, g_Info.m_CHAR_Slot_Max)]{};
        g_Info.m_CHAR_Count = n;
        for (int i = 0; i < n; ++i) {
            CHAR_INFO& c = g_Info.m_pCHAR_INFO[i];
            c.m_Index = i;
            c.m_Bonus[0] = bonuses[i].first;
            c.m_Bonus[1] = bonuses[i].second;
            std::snprintf(c.m_Pic, sizeof(c.m_Pic), "Char_%d(100x100).png", i);
            c.m_Rect_W = c.m_Rect_H = 100;
            g_Info.m_pOWN_CHAR_INFO[i] = OWN_CHAR_INFO{500 + i, static_cast<unsigned short>(i), 0};
        }
    }
    static void Equip(int slot, int definition, unsigned short lv = 0) {
        g_Info.m_Equip_CHAR[slot] = 500 + definition;
        g_Info.m_pOWN_CHAR_INFO[definition].m_Lv = lv;
    }

    Scene_Result* Open() {
        m_pScreen = Scene_Result::create();
        m_Kit.runInScene(m_pScreen);
        m_Kit.frame();
        return m_pScreen;
    }

    // Presses a button where it stands on the screen and lets its press run.
    void Press(engine::Node* button) {
        ASSERT_NE(button, nullptr);
        m_Kit.tapAtGL(button->getParent()->convertToWorldSpace(button->getPosition()));
        m_Kit.seconds(0.1f);
    }
    // The screen's two buttons, and the one button of a popup.
    engine::Node* Left_Button() const { return m_pScreen->Get_Menu()->getChildren().at(0); }
    engine::Node* Right_Button() const { return m_pScreen->Get_Menu()->getChildren().at(1); }
    static engine::Node* Popup_Button(engine::Node* popup) {
        if (!popup) return nullptr;
        for (engine::Node* c : popup->getChildren()) {
            if (dynamic_cast<Menu_Ex*>(c) && !c->getChildren().empty()) return c->getChildren().front();
        }
        return nullptr;
    }

    // Frames (with short waits while a loopback thread is busy) until cond holds.
    template <class Cond>
    bool Until(Cond cond, int maxFrames = 600, float dt = engine::TestKit::kFrame) {
        return game_test_fixture::Frames_Until(m_Kit, cond, maxFrames, dt);
    }
    bool Alarm_Open() { return Until([] { return gp_Util_Alarm_Box->isVisible(); }); }

    template <class T>
    static bool Running() {
        return game_test_fixture::Running_Screen<T>() != nullptr;
    }

    // Reply frames.
    static std::string Reply_13(int result, int choco = 30, int star = 40) {
        return Peer_Frame(Scene_Result::PT_CS_GAME_RESULT).u8(result).i32(choco).i32(star).i32(5).i32(6).Bytes();
    }
    struct Row {
        unsigned lv;
        int score, card;
        unsigned cardLv, extra;
    };
    static Peer_Frame Reply_19_Head(int result) {
        return Peer_Frame(Scene_Result::PT_CS_RANK_LIST).i32(11).i32(12).u8(result);
    }
    static std::string Reply_19(const std::vector<Row>& rows, int firstRank = 0, bool weekly = false,
                                int weeklyRows = 0) {
        Peer_Frame f = Reply_19_Head(0);
        for (const Row& r : rows) f.u16(r.lv).i32(r.score).i32(r.card).u16(r.cardLv).u16(r.extra);
        f.i32(99).i32(3).i32(8).i32(weekly ? 1 : 0);
        if (weekly) {
            for (int i = 0; i < weeklyRows; ++i) f.i32(777).i32(1).u16(2);
            f.i32(500);
        }
        for (int g = 0; g < Scene_Result::RANK_COUNT; ++g) f.i32(firstRank + g);
        f.i32(0);  // world rows: none
        return f.Bytes();
    }
    // Both requests answered well for the current friend list.
    void Answer_Both() {
        Answer(Scene_Result::PT_CS_GAME_RESULT, Reply_13(0));
        std::vector<Row> rows(static_cast<size_t>(g_Info.m_Friend_List.m_Count), Row{5, 100, -1, 0, 0});
        Answer(Scene_Result::PT_CS_RANK_LIST, Reply_19(rows));
    }

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    peers::Game_Server_Peer m_Peer{20.0};
    Scene_Result* m_pScreen = nullptr;
};

}  // namespace result_test
