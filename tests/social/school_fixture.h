#pragma once
// What the tests of the school screens share, on top of the lobby's side
// screen fixture (shared layers, fake clock, loopback server, record): small
// school tables, a card table, the player's own friend entry and gift
// cool-down table, every global the school screens write put back afterwards,
// and helpers to open the school ranking and wait for its requests.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Game_Info_Rank.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Scene_MG_Score.h"
#include "Scene_Rank.h"
#include "Scene_Shop.h"
#include "Scene_Student_Rank.h"
#include "Social_Java_Entry.h"
#include "Util_Friend_Box.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MessageBox.h"
#include "engine/Sprite.h"
#include "lobby/side_screen_fixture.h"
#include "peers/Sample_School.h"
#include "ui/Card_Table_Fixture.h"

namespace school_test {

using side_test::ECHO;
using side_test::ME;
using side_test::MY_GROUP;

// Table A: Seoul Mapo holds 10001 and 10003 (a region of two), Seoul
// Gangnam 10000 and 10004; Busan 10002. Table B repeats Seoul Mapo (another
// level: not in the region). Table C has one school.
constexpr unsigned short OWN = 10001;
constexpr unsigned short OTHER = 10003;

class School : public side_test::Side {
protected:
    void SetUp() override {
        Side::SetUp();
        m_pCards.reset(new Card_Table_Fixture(
            std::vector<Card_Table_Fixture::Card>(20, Card_Table_Fixture::Card{0, {10, 0, 0, 0, 0, 0}})));
        m_Kept_A = g_Info.m_pSchool_A, m_Kept_B = g_Info.m_pSchool_B, m_Kept_C = g_Info.m_pSchool_C;
        m_Kept_Count[0] = g_Info.m_wSchool_A_Count, m_Kept_Count[1] = g_Info.m_wSchool_B_Count,
        m_Kept_Count[2] = g_Info.m_wSchool_C_Count;
        m_Kept_School_ID = g_wScene_Student_Rank_School_ID;
        m_Kept_Tab = g_TAB_RANK_SELECT;
        m_Kept_Shop_Tab = g_Scene_Shop_Tab;
        m_Kept_Present = g_Scene_Shop_Present;
        m_Kept_Score_Index = g_MG_Score_Player_Index;
        m_Kept_Score_Back = g_MG_Score_Back_Scene;
        m_Kept_Back_Shop = g_Back_Scene_ID_Shop;

        Set(m_A, 0, 10000, "Seoul", "Gangnam", "Alpha");
        Set(m_A, 1, 10001, "Seoul", "Mapo", "Bravo");
        Set(m_A, 2, 10002, "Busan", "Haeundae", "Sea");
        Set(m_A, 3, 10003, "Seoul", "Mapo", "Charlie");
        Set(m_A, 4, 10004, "Seoul", "Gangnam", "Delta");
        Set(m_B, 0, 20000, "Seoul", "Mapo", "Mapo Middle");
        Set(m_B, 1, 20001, "Incheon", "Jung", "Port Middle");
        Set(m_C, 0, 30000, "Daegu", "Jung", "Hill High");
        g_Info.m_pSchool_A = m_A, g_Info.m_wSchool_A_Count = 5;
        g_Info.m_pSchool_B = m_B, g_Info.m_wSchool_B_Count = 2;
        g_Info.m_pSchool_C = m_C, g_Info.m_wSchool_C_Count = 1;

        g_Info.m_wSchool = OWN;
        g_Info.m_wSchool_Value = 30;
        g_Info.m_Option_Choco = 1;
        g_Info.m_pChoco_Present = new Choco_Present_Info[Info::CHOCO_PRESENT_MAX]();
        g_Info.m_Choco_Present_Count = 0;
        Net_Info_Rank* me = side_test::Entry(ME, 500, "momo", -1, 0, MY_GROUP);
        std::strcpy(me->m_Open_ID, "mirel_me");
        std::strcpy(me->m_Pic, "3");
        g_Info.m_Friend_List.Add(me);
        g_CHK_CHOCO_PRESENT_SCHOOL.store(0);
        g_CHK_SCHOLL_INVITE.store(0);
        g_CHK_CHOCO_PRESENT_PROUD.store(0);
        engine::MessageBox::clear();
    }
    void TearDown() override {
        m_pCards.reset();
        Side::TearDown();
        g_Info.m_pSchool_A = m_Kept_A, g_Info.m_pSchool_B = m_Kept_B, g_Info.m_pSchool_C = m_Kept_C;
        g_Info.m_wSchool_A_Count = m_Kept_Count[0], g_Info.m_wSchool_B_Count = m_Kept_Count[1],
        g_Info.m_wSchool_C_Count = m_Kept_Count[2];
        g_wScene_Student_Rank_School_ID = m_Kept_School_ID;
        g_TAB_RANK_SELECT = m_Kept_Tab;
        g_Scene_Shop_Tab = m_Kept_Shop_Tab;
        g_Scene_Shop_Present = m_Kept_Present;
        g_MG_Score_Player_Index = m_Kept_Score_Index;
        g_MG_Score_Back_Scene = m_Kept_Score_Back;
        g_Back_Scene_ID_Shop = m_Kept_Back_Shop;
        g_CHK_CHOCO_PRESENT_SCHOOL.store(0);
        g_CHK_SCHOLL_INVITE.store(0);
        g_CHK_CHOCO_PRESENT_PROUD.store(0);
        engine::MessageBox::clear();
    }

    static void Set(School_Info* t, int i, unsigned short id, const char* city, const char* district, const char* name) {
        t[i] = School_Info{};
        t[i].m_ID = id;
        std::strcpy(t[i].m_City, city);
        std::strcpy(t[i].m_District, district);
        std::strcpy(t[i].m_Name, name);
    }

    // The school ranking of school, its first request answered by the sample content.
    Scene_Student_Rank* Open(unsigned short school, const peers::Sample_School& content = peers::Sample_School()) {
        Serve();
        content.Install(m_Peer);
        return Open_Only(school);
    }
    // The same without installing anything (the test set the server up).
    Scene_Student_Rank* Open_Only(unsigned short school) {
        g_wScene_Student_Rank_School_ID = school;
        m_pScreen = Scene_Student_Rank::create();
        m_Kit.runInScene(m_pScreen);
        Settle();
        return m_pScreen;
    }
    // Frames until the requests at work (and what they hand over) are done;
    // the screen may have been left meanwhile.
    void Settle() {
        Side::Settle([] { return game_test_fixture::Threads_Busy(); });
    }
    // Frames of game time (popups scale in 0.2 s).
    void Wait(float seconds = 0.3f) { m_Kit.seconds(seconds); }
    // How many requests of a type the server received.
    int Sent(unsigned short type) const {
        int n = 0;
        for (const peers::Peer_Request& r : m_Peer.Requests()) n += r.m_Type == type ? 1 : 0;
        return n;
    }
    const peers::Peer_Request* Last(unsigned short type) const {
        m_Last = m_Peer.Requests();
        for (auto it = m_Last.rbegin(); it != m_Last.rend(); ++it)
            if (it->m_Type == type) return &*it;
        return nullptr;
    }
    // The frame of a request: header, then the version, the player byte and index, then rest.
    static std::string Frame(unsigned short type, const std::string& rest) {
        const std::string payload = std::string("\x88\x08", 2) + static_cast<char>(ECHO) + game_test_fixture::Le32(ME) + rest;
        std::string f(4, '\0');
        f[0] = static_cast<char>(payload.size() & 0xFF);
        f[1] = static_cast<char>(payload.size() >> 8);
        f[2] = static_cast<char>(type & 0xFF);
        f[3] = static_cast<char>(type >> 8);
        return f + payload;
    }
    static std::string Le16(unsigned v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
    // A finger on a menu item's centre, down and up, and the release
    // animation run out: the item acts only when it is visible, enabled,
    // touchable and first in line there.
    void Tap(engine::MenuItem* item) {
        ASSERT_NE(item, nullptr);
        m_Kit.tapAtGL(item->convertToWorldSpaceAR(engine::Point(0, 0)));
        m_Kit.seconds(0.1f);
    }
    // A button of the alarm box once it has grown.
    void Tap_Alarm(engine::MenuItem* button) {
        m_Kit.seconds(0.15f);
        Tap(button);
    }
    // The row of a play index, -1 when none.
    int Row_Of(int play) const {
        for (int i = 0; i < m_pScreen->Row_Count(); ++i)
            if (m_pScreen->Row(i).m_pNickname_Label && m_pScreen->Row(i).m_Play_Index == play) return i;
        return -1;
    }
    // The list dragged up by strokes x 300 points, in strokes inside the band
    // (held at its end when it gets there).
    void Drag_Up(int strokes) {
        const float x = 0.5f * W();
        for (int i = 0; i < strokes; ++i) {
            Down(x, 0.3f * H());
            for (int k = 1; k <= 6; ++k) Move(x, 0.3f * H() + 50.f * k);
            Up(x, 0.3f * H() + 300.f);
        }
    }
    // A tap at a row's centre.
    void Tap_Row(int i) {
        const engine::Rect b = m_pScreen->Row(i).m_pBG->boundingBox();
        Down(b.getMidX(), b.getMidY());
        Up(b.getMidX(), b.getMidY());
    }
    engine::MenuItem* Gift_Item(int i) const {
        engine::Menu* menu = m_pScreen->Row(i).m_pRent_Menu;
        return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(i)) : nullptr;
    }
    // A friend of a friend box chosen and confirmed: its option check and what
    // the box does with the answer in the next frame.
    void Choose_Friend(Util_Friend_Box* box, int i) {
        Tap(box->Cell_At(i).item);
        Wait();
        Tap(box->Popup_Button(Util_Friend_Box::POP_INVITE, 0));
        Wait();
        Settle();
        m_Kit.frame();
    }
    bool Alarm_Open(int kind, int type) const {
        return gp_Util_Alarm_Box->isVisible() && gp_Util_Alarm_Box->Get_Kind() == kind &&
               gp_Util_Alarm_Box->Get_Packet_Type() == type;
    }

    // Made after the record's reset, given back before the next one.
    std::unique_ptr<Card_Table_Fixture> m_pCards;
    Scene_Student_Rank* m_pScreen = nullptr;
    School_Info m_A[5], m_B[2], m_C[1];
    mutable std::vector<peers::Peer_Request> m_Last;

private:
    School_Info *m_Kept_A = nullptr, *m_Kept_B = nullptr, *m_Kept_C = nullptr;
    unsigned short m_Kept_Count[3] = {};
    unsigned short m_Kept_School_ID = 0;
    int m_Kept_Tab = 0, m_Kept_Shop_Tab = 0, m_Kept_Present = -1, m_Kept_Score_Index = 0, m_Kept_Score_Back = 0;
    int m_Kept_Back_Shop = 2;
};

}  // namespace school_test
