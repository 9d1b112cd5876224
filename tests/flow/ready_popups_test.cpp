// The pre-game screen's popups pressed where they stand, with the button
// sheet at its true size: each button one cell of it, 180 points between the
// two of a row, one answer per popup (none once its closing starts), and the
// screen under them off until they have gone.
#include "ready_fixture.h"

#include <vector>

#include "Menu_Ex.h"
#include "engine/ColorLayer.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace ready_test {
namespace {

constexpr const char* kEtc = "Btn_Etc(113x51).png";
constexpr const char* kClick = "SOUND_UI_Click.wav";

class Ready_Popups : public Ready {
protected:
    void SetUp() override {
        Ready::SetUp();
        // The sheet's cells run to (226, 561): three columns, twelve rows.
        engine::TextureCache::instance().setTrueSize(kEtc, engine::Size(339, 612));
    }

    static engine::Point Centre(const engine::Node* item) {
        return item->getParent()->convertToWorldSpace(item->getPosition());
    }
    static engine::Rect On_Screen(const engine::Node* item) {
        const engine::Size s = item->getContentSize();
        const engine::Point a = item->convertToWorldSpace(engine::Point(0, 0));
        const engine::Point b = item->convertToWorldSpace(engine::Point(s.width, s.height));
        return engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    }
    // The two buttons of a popup's row, left first.
    static std::vector<engine::MenuItem*> Row(engine::Node* popup) {
        for (engine::Node* child : popup->getChildren()) {
            auto* menu = dynamic_cast<Menu_Ex*>(child);
            if (!menu || menu->getChildren().size() != 2) continue;
            std::vector<engine::MenuItem*> items;
            for (engine::Node* n : menu->getChildren()) items.push_back(static_cast<engine::MenuItem*>(n));
            return items;
        }
        ADD_FAILURE() << "no row of two buttons";
        return {};
    }
    static void Expect_Cell(const engine::MenuItem* item, float x, float y) {
        for (const engine::Node* image : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()}) {
            const auto* sprite = dynamic_cast<const engine::Sprite*>(image);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getTextureRect(), engine::Rect(x, y, 113, 51));
        }
    }
    // Two buttons at their picture's size, 180 points between their edges,
    // about (0.5 W, 0.355 H).
    static void Expect_Row(const std::vector<engine::MenuItem*>& row) {
        ASSERT_EQ(row.size(), 2u);
        const engine::Rect left = On_Screen(row[0]), right = On_Screen(row[1]);
        EXPECT_FLOAT_EQ(left.size.width, 113.f);
        EXPECT_FLOAT_EQ(right.getMinX() - left.getMaxX(), 180.f);
        EXPECT_FLOAT_EQ(0.5f * (left.getMinX() + right.getMaxX()), 240.f);
        EXPECT_FLOAT_EQ(Centre(row[0]).y, 0.355f * 800.f);
    }
    void Tap_At(const engine::Point& gl) { m_Kit.tapAtGL(gl); }
    void Open_Box_Popup() {
        Tap_At(Centre(m_pReady->m_Items.m_pBox_Button));
        m_Kit.seconds(0.3f);
        ASSERT_TRUE(m_pReady->m_Items.m_pPopup->isVisible());
    }
    size_t Box_Requests() const {
        size_t n = 0;
        for (const peers::Peer_Request& r : m_Peer.Requests()) n += r.m_Type == 15 ? 1 : 0;
        return n;
    }
};

TEST_F(Ready_Popups, BoxPopupButtonsAreCellsOfTheSheetAndBuyIsNotOverClose) {
    Serve();
    Answer(15, peers::Peer_Frame(15).u8(0).i32(4000).i32(7).i32(0).i32(2).i32(-1).Bytes());
    g_Info.Set_Money(5000);
    Open();
    Open_Box_Popup();
    const std::vector<engine::MenuItem*> row = Row(m_pReady->m_Items.m_pPopup);
    ASSERT_EQ(row.size(), 2u);
    Expect_Cell(row[0], 0, 204);   // Close, as the card opening's
    Expect_Cell(row[1], 226, 51);  // Buy, a Yes
    Expect_Row(row);

    // The right half of Close is Close.
    const engine::Point close = Centre(row[0]);
    Tap_At(engine::Point(close.x + 40.f, close.y));
    m_Kit.seconds(0.3f);
    EXPECT_FALSE(m_pReady->m_Items.m_pPopup->isVisible());
    EXPECT_EQ(m_pReady->m_bInput_Lock, 0);
    m_Kit.frames(5);
    EXPECT_EQ(Box_Requests(), 0u);

    // Buy where it stands buys, once.
    Open_Box_Popup();
    Tap_At(Centre(row[1]));
    m_Kit.seconds(0.1f);
    Tap_At(Centre(row[1]));  // again while the popup shrinks
    m_Kit.seconds(0.2f);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    EXPECT_EQ(Box_Requests(), 1u);
    EXPECT_EQ(g_Info.Get_Item_Kind_0(), 2);
}

// Each shortage popup: its row, one answer however often No is pressed, and
// the screen's input back only once the popup has gone.
TEST_F(Ready_Popups, ShortagePopupsTakeOneAnswer) {
    struct Case {
        int popup;
        float yes_x, yes_y;
    } cases[] = {{Scene_Ready::POP_CHOCO, 226, 51}, {Scene_Ready::POP_MONEY, 113, 102}, {Scene_Ready::POP_JEWEL, 226, 102}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        m_pReady->Self_Run(false);
        if (c.popup == Scene_Ready::POP_CHOCO) m_pReady->On_Box_Shop_Choco();
        if (c.popup == Scene_Ready::POP_MONEY) m_pReady->On_Box_Shop_Money();
        if (c.popup == Scene_Ready::POP_JEWEL) m_pReady->On_Box_Shop_Jewel();
        m_Kit.seconds(0.25f);
        const std::vector<engine::MenuItem*> row = Row(m_pReady->m_pPopup[c.popup]);
        ASSERT_EQ(row.size(), 2u);
        Expect_Cell(row[0], c.yes_x, c.yes_y);
        Expect_Cell(row[1], 0, 102);
        Expect_Row(row);

        const int clicks = Plays(kClick);
        Tap_At(Centre(row[1]));
        m_Kit.seconds(0.1f);
        // Closing: neither No again nor Yes is taken, and the screen stays off.
        Tap_At(Centre(row[1]));
        Tap_At(Centre(row[0]));
        EXPECT_EQ(m_pReady->m_bInput_Lock, 1);
        m_Kit.seconds(0.25f);
        EXPECT_FALSE(Popup_Open(c.popup));
        EXPECT_FALSE(m_pReady->m_pDim->isVisible());
        EXPECT_EQ(m_pReady->m_bInput_Lock, 0);
        EXPECT_EQ(Plays(kClick), clicks + 1);
        EXPECT_TRUE(Still_Open());
    }
}

TEST_F(Ready_Popups, InputStaysOffWhileAnyModalIsUp) {
    g_Info.Set_Money(5000);
    Open();
    // What gives the input back elsewhere (a request's end, say) leaves it off
    // under a shortage popup and under the box popup.
    m_pReady->Self_Run(false);
    m_pReady->On_Box_Shop_Money();
    m_Kit.seconds(0.25f);
    m_pReady->Self_Run(true);
    EXPECT_EQ(m_pReady->m_bInput_Lock, 1);
    m_Kit.backKey();
    m_Kit.frame();
    EXPECT_TRUE(Still_Open());
    const std::vector<engine::MenuItem*> shortage = Row(m_pReady->m_pPopup[Scene_Ready::POP_MONEY]);
    ASSERT_EQ(shortage.size(), 2u);
    Tap_At(Centre(shortage[1]));
    m_Kit.seconds(0.3f);
    EXPECT_EQ(m_pReady->m_bInput_Lock, 0);

    Open_Box_Popup();
    m_pReady->Self_Run(true);
    EXPECT_EQ(m_pReady->m_bInput_Lock, 1);
    const std::vector<engine::MenuItem*> box = Row(m_pReady->m_Items.m_pPopup);
    ASSERT_EQ(box.size(), 2u);
    Tap_At(Centre(box[0]));
    m_Kit.seconds(0.3f);
    EXPECT_EQ(m_pReady->m_bInput_Lock, 0);
}

}  // namespace
}  // namespace ready_test
