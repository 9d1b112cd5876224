#pragma once
// What the tests of the card-pack shop, the diary and the affection places
// share: the card record of the card bag tests, the shared layers, the fake
// clock, a loopback game server and one running screen of class T, and the
// globals these screens write put back as they were.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "Card_Pack.h"
#include "Game_Test_Fixture.h"
#include "Info.h"
#include "Net_Reply.h"
#include "Scene_Base.h"
#include "Scene_Result.h"
#include "Scene_Shop.h"
#include "Scene_Title.h"
#include "card_bag_fixture.h"
#include "engine/Clock.h"
#include "engine/MenuItem.h"
#include "engine/SoundEngine.h"
#include "engine/TestKit.h"
#include "peers/Game_Server_Peer.h"

namespace card_screen_test {

// A reply frame read as the request layer would hand it over.
struct Reply_Of {
    explicit Reply_Of(const std::string& frame) : bytes(frame), reply(bytes.data(), static_cast<int>(bytes.size())) {
        reply.Read_Head(0);
    }
    std::string bytes;
    Net_Reply reply;
};

// The products on sale put into the record, as a product-list reply leaves them.
inline void Sell(const std::vector<SHOP_PRODUCT_INFO>& products) {
    delete[] g_Info.m_pShop_Product;
    g_Info.m_pShop_Product = new SHOP_PRODUCT_INFO[products.size() + 1]();
    std::copy(products.begin(), products.end(), g_Info.m_pShop_Product);
    g_Info.m_Shop_Product_Count = static_cast<int>(products.size());
    g_CHK_Shop_Product = 1;
}

template <class T>
class Card_Screen : public card_bag_test::Card_Record {
protected:
    void SetUp() override {
        Card_Record::SetUp();
        GL_Thread_Here();
        game_test_fixture::Make_Alarm_Layers();
        gp_Util_Alarm_Box->setVisible(false);
        m_Saved = Globals::Now();
        g_CHK_Shop_Product = 0;
        g_CHK_Game_Result = 0;
        g_Info.m_Echo_Byte = 0x5A;
        g_Info.m_Play_Index = 0x01020304;
        g_Info.Set_Money(10000);
        g_Info.Set_Star(40);
        engine::SoundEngine::instance().reset();
    }
    void TearDown() override {
        if (m_pScreen && Still_Open()) Settle();
        if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
        game_test_fixture::Leave_Screen_And_Server(m_Kit, m_Peer);
        m_Saved.Restore();
        Card_Record::TearDown();
    }

    void Serve() { ASSERT_TRUE(game_test_fixture::Serve_On(m_Peer)); }
    void Answer(unsigned short type, const std::string& bytes) { game_test_fixture::Answer_With(m_Peer, type, bytes); }

    T* Open() {
        m_pScreen = T::create();
        EXPECT_NE(m_pScreen, nullptr);
        m_Kit.runInScene(m_pScreen);
        m_Kit.frame();
        return m_pScreen;
    }
    template <class Cond>
    bool Until(Cond cond, int maxFrames = 1500) {
        return game_test_fixture::Frames_Until(m_Kit, cond, maxFrames);
    }
    // Waits for the screen's request thread, then lets its posted steps and frames run.
    void Settle() {
        EXPECT_TRUE(Until([this] { return !Still_Open() || !Busy_Of(m_pScreen, 0); }));
        m_Kit.frames(3);
        Still_Open();
    }
    // Sent, answered and shown: the next request of the screen after `before` requests.
    void Exchanged(size_t before) {
        ASSERT_TRUE(m_Peer.Wait_For_Requests(before + 1, 5.0));
        Settle();
    }
    bool Still_Open() {
        if (m_pScreen && game_test_fixture::Running_Screen<T>() != m_pScreen) m_pScreen = nullptr;
        return m_pScreen != nullptr;
    }
    template <class S>
    static S* Running() {
        return game_test_fixture::Running_Screen<S>();
    }
    // A real tap on a menu item, and its release animation run out.
    void Tap_Item(engine::MenuItem* item) {
        ASSERT_NE(item, nullptr);
        m_Kit.tapAtGL(item->getParent()->convertToWorldSpace(item->getPosition()));
        m_Kit.seconds(0.1f);
    }
    // A popup's button (see card_bag_test::Button), pressed once the popup has grown.
    void Press(engine::MenuItem* button) { card_bag_test::Press_Button(m_Kit, button); }
    void Press(engine::Node* popup, size_t button) { Press(card_bag_test::Button(popup, button)); }
    bool Alarm_Open() const { return gp_Util_Alarm_Box->isVisible(); }
    static int Plays(const char* sound) { return game_test_fixture::Plays(sound); }

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    peers::Game_Server_Peer m_Peer{20.0};
    T* m_pScreen = nullptr;

private:
    // Whether the screen's request runs (screens without requests never do).
    template <class S>
    static auto Busy_Of(S* s, int) -> decltype(s->m_Net.Busy()) {
        return s->m_Net.Busy();
    }
    template <class S>
    static bool Busy_Of(S*, long) {
        return false;
    }

    struct Globals {
        int shop_back, bag_back, book_back, dog_back, village_back, shop_tab, game_result, shop_product, diary_page;
        static Globals Now() {
            return {g_Back_Scene_ID_Shop, g_Back_Scene_ID_CHAR_Buy, g_Back_Scene_ID_CHAR_Book,
                    g_Back_Scene_ID_WD,   g_Back_Scene_ID_Fv,       g_Scene_Shop_Tab,
                    g_CHK_Game_Result,    g_CHK_Shop_Product,       g_Info.m_Diary_Page};
        }
        void Restore() const {
            g_Back_Scene_ID_Shop = shop_back;
            g_Back_Scene_ID_CHAR_Buy = bag_back;
            g_Back_Scene_ID_CHAR_Book = book_back;
            g_Back_Scene_ID_WD = dog_back;
            g_Back_Scene_ID_Fv = village_back;
            g_Scene_Shop_Tab = shop_tab;
            g_CHK_Game_Result = game_result;
            g_CHK_Shop_Product = shop_product;
            g_Info.m_Diary_Page = diary_page;
        }
    };
    Globals m_Saved{};
};

}  // namespace card_screen_test

namespace card_screen_test {

// A request frame of the fixture's player: type, version, player byte and
// index, then 32-bit fields.
inline std::string Player_Request(int type, const std::vector<int>& fields) {
    std::string payload("\x88\x08\x5A\x04\x03\x02\x01", 7);
    for (int f : fields) payload += game_test_fixture::Le32(f);
    const size_t n = payload.size();
    std::string head{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), static_cast<char>(type & 0xFF),
                     static_cast<char>(type >> 8)};
    return head + payload;
}

}  // namespace card_screen_test
