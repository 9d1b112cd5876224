// The card-pack shop's list of products: built once the product list is
// known, dragged within its bounds, row buttons live only inside the visible
// window; the detail popup; the per-frame update.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Card_Bag_Layout.h"
#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Scene_CHAR_Book.h"
#include "Scene_Util_Effect_Card.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

using card_bag::Cell;
using card_bag::kBlack;
using card_bag::Text;
using card_bag::Win;

namespace {

const char* const kTag = "Scene_CHAR_Book";
constexpr float kStrip_W = 433.f;
constexpr float kStrip_H = 142.f;
// Two less than the strip's height, so neighbouring rows overlap by two design units and leave no
// gap between them.
constexpr float kRow_Step = 140.f;
constexpr float kTop_Y = 0.818f;
constexpr float kRow_0_Y = 0.632f;
// Both bounds are fractions of the window height. On an 800 high window, row buttons work while
// the row's test point lies between 80 and 576.
constexpr float kWindow_Low = 0.1f;
constexpr float kWindow_High = 0.72f;
constexpr float kShown_Rows = 3.45f;
constexpr int kScroll_Rows = 3;  // more rows than this scroll

Menu_Ex* One_Button(const char* picture, float w, float h, int tag, const engine::MenuItem::Callback& callback) {
    // Drawn at its picture's size: the row scales the menu.
    engine::MenuItem* item = Menu_Builder(1.f, 1.f).Button(picture, engine::Rect(0, 0, w, h), callback);
    // The tag carries the product's index in the list; the callbacks read it back through Tag_Of
    // to find what was pressed.
    item->setTag(tag);
    Menu_Ex* menu = Menu_Ex::create(item, nullptr);
    menu->m_Scale_X = 1.f;
    menu->m_Scale_Y = 1.f;
    menu->setAnchorPoint(engine::Point(0, 0));
    return menu;
}

}  // namespace

int Scene_CHAR_Book::Tag_Of(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A null sender, or one that is no node, gives -1, which Product refuses as an index.
    return node ? node->getTag() : -1;
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_CHAR_Book::updateTime_Process(float dt) {
    (void)dt;
    // Taking the type and clearing it in one exchange handles a reply once. The request thread
    // writes the result before the type, so with acquire ordering the result read next belongs to
    // this type.
    const int type = m_nReply_Type.exchange(0, std::memory_order_acq_rel);
    if (type != 0) Apply_Reply(type, m_nReply_Result);

    if (m_nNet_Done.load(std::memory_order_acquire) == 1) {
        // Reset before the opening starts, so one purchase opens one pack.
        m_nNet_Done.store(0, std::memory_order_relaxed);
        Show_Counters();
        Start_Opening();
    }
    if (m_bOpening && m_pEffect && !m_pEffect->Get_Visible()) {
        // The opening's close: back to the list.
        m_bOpening = false;
        m_pDimmer->setVisible(false);
        Self_Run(true);
    }
    if (m_nList_Rebuild.load(std::memory_order_acquire) == 1) {
        // Without products the flag stays and the test repeats.
        const std::vector<SHOP_PRODUCT_INFO> products = Card_Pack::Products();
        if (!products.empty()) {
            // The flag drops before the build, so the list is made once per request and not again
            // on the next frame.
            m_nList_Rebuild.store(0, std::memory_order_relaxed);
            Build_List();
        }
    }
}

// ===========================================================================
// the list
// ===========================================================================

bool Scene_CHAR_Book::Product(int t, SHOP_PRODUCT_INFO& out) const {
    // The range test and the access use the same local copy, so a change of the list in between
    // cannot make the index invalid.
    const std::vector<SHOP_PRODUCT_INFO> products = Card_Pack::Products();
    if (t < 0 || t >= static_cast<int>(products.size())) return false;
    out = products[static_cast<size_t>(t)];
    return true;
}

void Scene_CHAR_Book::Build_List() {
    const std::vector<SHOP_PRODUCT_INFO> products = Card_Pack::Products();
    if (products.empty()) return;
    // On the first build the pointer is null and this does nothing.
    delete[] m_pRow_List;
    // The first product becomes the fixed top entry and the others scroll: six products give five
    // rows.
    m_nRow_Count = static_cast<int>(products.size()) - 1;
    // A lone product leaves no scrolling rows, and one record is allocated all the same while the
    // count stays 0.
    m_pRow_List = new Pack_Row_Info[static_cast<size_t>(std::max(m_nRow_Count, 1))];

    Build_Row(m_Top_Row, products[0], 0, kTop_Y * Win().height, 10);
    for (int i = 0; i < m_nRow_Count; ++i) {
        // Row i shows product i + 1, so the tag is shifted by one to stay an index into the whole
        // product list.
        Build_Row(m_pRow_List[i], products[static_cast<size_t>(i + 1)], i + 1,
                  kRow_0_Y * Win().height - kRow_Step * m_fScale_Y * static_cast<float>(i), 0);
    }
    // Yields roughly the first row's centre at rest. At scale 1 on an 800 high window the row sits
    // at 505.6, its lower edge at 434.6, and the limit becomes 504.6.
    const float lower = m_nRow_Count > 0 ? m_pRow_List[0].m_pSprite->boundingBox().getMinY() + 70.f * m_fScale_Y
                                         : kRow_0_Y * Win().height;
    m_fList_Top_Limit = lower;
    // How far up the first row may be dragged: the height of all rows less the 3.45 that fit.
    // Continuing the example, five rows give 504.6 + 700 - 483 = 721.6. Three rows would give
    // 441.6, below the other limit, and ccTouchesMoved therefore does not scroll lists that short.
    m_fList_Bottom_Limit =
        lower + kRow_Step * m_fScale_Y * static_cast<float>(m_nRow_Count) - kRow_Step * m_fScale_Y * kShown_Rows;
    // Passes the current state through the switch again, so the new rows get the window test and
    // stay off if a popup is open when the list arrives.
    Self_Run(m_bTouch_Enable == 1);
}

void Scene_CHAR_Book::Build_Row(Pack_Row_Info& row, const SHOP_PRODUCT_INFO& p, int tag, float y, int z) {
    row.m_nPack_ID = p.m_Pack_ID;
    // The id comes from the product record and is used as an array index below, so it is tested
    // first.
    if (Card_Pack::Valid_Pack(p.m_Pack_ID)) {
        const Book_Info& b = m_Book_Info[p.m_Pack_ID];
        row.m_pSprite = Cell(b.m_List_Sheet, 0, b.m_fList_Y, kStrip_W, kStrip_H);
    } else {
        // No record pictures it: an empty strip whose buttons never work.
        QV_LOGW(kTag, "product %d: pack id %d has no pack record", tag, p.m_Pack_ID);
        row.m_pSprite = engine::Sprite::create();
        row.m_pSprite->setTextureRect(engine::Rect(0, 0, kStrip_W, kStrip_H));
    }
    row.m_pSprite->setScaleX(m_fScale_X);
    row.m_pSprite->setScaleY(m_fScale_Y);
    // The strip needs its scale and position before Place_Row_Parts runs, since the other parts
    // are laid out from its bounding box.
    row.m_pSprite->setPosition(0.5f * Win().width, y);
    addChild(row.m_pSprite, z);

    char price[16] = "";
    row.m_fPrice_X = 0.83f;
    // A coin price wins when both are set. With neither, the label stays empty. A jewel price
    // starts slightly further right, at 0.86 of the strip's width instead of 0.83.
    if (p.m_Money_Price >= 1) {
        std::snprintf(price, sizeof price, "%d", p.m_Money_Price);
    } else if (p.m_Star_Price >= 1) {
        std::snprintf(price, sizeof price, "%d", p.m_Star_Price);
        row.m_fPrice_X = 0.86f;
    }
    row.m_pPrice_Label = Text(price, 20, kBlack);
    row.m_pPrice_Label->setAnchorPoint(engine::Point(0.f, 0.5f));
    row.m_pPrice_Label->setScaleX(m_fScale_X);
    row.m_pPrice_Label->setScaleY(m_fScale_Y);
    addChild(row.m_pPrice_Label, z);

    // Marks 1 to 4 select a cell in a sheet of two columns; other values show no badge. Mark 3
    // becomes m = 2, which is column 0 of row 1, at (0, 40).
    if (p.m_Mark >= 1 && p.m_Mark <= 4) {
        const int m = p.m_Mark - 1;
        row.m_pMark = Cell("mark_pack_type(54x40).png", 54.f * static_cast<float>(m % 2),
                           40.f * static_cast<float>(m / 2), 54, 40);
        row.m_pMark->setScaleX(m_fScale_X);
        row.m_pMark->setScaleY(m_fScale_Y);
        // The badge pulses between 0.9 and 1.1 of its size, half a second a round. The targets
        // include the screen scale because ScaleTo sets the scale itself.
        row.m_pMark->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::ScaleTo::create(0.2f, 0.9f * m_fScale_X, 0.9f * m_fScale_Y),
                                      engine::ScaleTo::create(0.3f, 1.1f * m_fScale_X, 1.1f * m_fScale_Y)})));
        addChild(row.m_pMark, z + 1);
    }

    row.m_pMenu_Detail =
        One_Button("Btn_Pack_Detail(100x32).png", 100, 32, tag, [this](engine::Ref* s) { Callback_Detail(s); });
    row.m_pMenu_Pick = One_Button("Btn_Lot(132x47).png", 132, 47, tag, [this](engine::Ref* s) { Callback_Pick(s); });
    for (Menu_Ex* menu : {row.m_pMenu_Detail, row.m_pMenu_Pick}) {
        menu->setScaleX(m_fScale_X);
        menu->setScaleY(m_fScale_Y);
        // Without a pack record there is nothing to show in detail, so both buttons are hidden as
        // well as disabled.
        menu->setVisible(Card_Pack::Valid_Pack(p.m_Pack_ID));
        addChild(menu, z);
    }
    // A first setting without the window test; Build_List ends with Self_Run, which then narrows
    // it for the scrolling rows.
    Enable_Row(row, m_bTouch_Enable == 1);
    Place_Row_Parts(row);
}

void Scene_CHAR_Book::Place_Row_Parts(Pack_Row_Info& row) {
    // The box already includes the strip's scale, so the fractions below need no further scaling.
    // Whoever moves the strip has to call this afterwards, or price, badge and buttons stay
    // behind.
    const engine::Rect box = row.m_pSprite->boundingBox();
    const float left = box.getMinX(), bottom = box.getMinY();
    const float w = box.size.width, h = box.size.height;
    row.m_pPrice_Label->setPosition(left + w * row.m_fPrice_X, bottom + 0.8f * h);
    if (row.m_pMark) row.m_pMark->setPosition(left + 0.06f * w, bottom + 0.86f * h);
    row.m_pMenu_Detail->setPosition(left + 0.37f * w, bottom + 0.18f * h);
    row.m_pMenu_Pick->setPosition(left + 0.8f * w, bottom + 0.18f * h);
}

// y0 is the centre of the first row and the others hang below it at fixed steps, so one number
// describes the whole scroll position. The caller has to clamp it.
void Scene_CHAR_Book::Move_Rows(float y0) {
    for (int i = 0; i < m_nRow_Count; ++i) {
        Pack_Row_Info& row = m_pRow_List[i];
        row.m_pSprite->setPosition(0.5f * Win().width, y0 - kRow_Step * m_fScale_Y * static_cast<float>(i));
        Place_Row_Parts(row);
    }
}

void Scene_CHAR_Book::Enable_Row(Pack_Row_Info& row, bool on) {
    // Tested on every call, so no caller can switch on the buttons of a row whose pack has no
    // record.
    const bool pictured = Card_Pack::Valid_Pack(row.m_nPack_ID);
    for (Menu_Ex* menu : {row.m_pMenu_Detail, row.m_pMenu_Pick})
        if (menu) menu->setEnabled(on && pictured);
}

void Scene_CHAR_Book::Apply_Visible_Window() {
    const float h = Win().height;
    for (int i = 0; i < m_nRow_Count; ++i) {
        Pack_Row_Info& row = m_pRow_List[i];
        const engine::Rect box = row.m_pSprite->boundingBox();
        // The test point lies a fifth of the way up the strip, close to the buttons' own height.
        // At scale 1 on an 800 high window, the first row at rest tests 463 and is on, while the
        // fourth tests 43, below 80, and is off.
        const float at = box.getMinY() + 0.2f * box.size.height;
        Enable_Row(row, m_bTouch_Enable == 1 && at <= kWindow_High * h && at >= kWindow_Low * h);
    }
}

// ===========================================================================
// touches
// ===========================================================================

void Scene_CHAR_Book::ccTouchesBegan(const engine::TouchSet& touches) {
    if (m_bOpening && m_pEffect && m_pEffect->m_pPackage && m_pEffect->m_pTouch_Text->isVisible()) {
        // This touch tears the pack open.
        SHOP_PRODUCT_INFO p{};
        // The product is looked up here for the log line below; this block changes nothing on the
        // screen.
        Product(m_nProduct_Index, p);
        const int type = Card_Pack::Valid_Pack(p.m_Pack_ID) ? m_Book_Info[p.m_Pack_ID].m_nLid_Type : -1;
        QV_LOGD(kTag, "Scene_CHAR_Book::ccTouchesBegan: sid = %d, product index = %d, ani type = %d", m_nProduct_Index,
                p.m_Pack_ID, type);
    }
    if (touches.empty() || m_bTouch_Enable != 1) return;
    const engine::Point p = touches.front()->getLocation();
    // Starts each touch without a drag, so one that lands beside the rows does not move the list.
    m_bList_Drag = 0;
    for (int i = 0; i < m_nRow_Count; ++i) {
        if (!m_pRow_List[i].m_pSprite->boundingBox().containsPoint(p)) continue;
        const engine::Rect first = m_pRow_List[0].m_pSprite->boundingBox();
        m_bList_Drag = 1;
        // Keeps the distance from the finger to the first row's centre, whichever row was touched,
        // so the list does not jump when the drag begins. With the centre at 505.6 and a touch at
        // 300 it is 205.6; moving to 350 then puts the centre at 555.6.
        m_fList_Drag_Anchor = first.getMinY() + 0.5f * first.size.height - p.y;
        break;
    }
}

void Scene_CHAR_Book::ccTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty() || m_bTouch_Enable != 1) return;
    Apply_Visible_Window();
    if (m_bList_Drag != 1 || m_nRow_Count <= kScroll_Rows) return;
    float y0 = touches.front()->getLocation().y + m_fList_Drag_Anchor;
    // The resting position is the smaller value, as the rows move up to reveal later products.
    // Clamping stops the list at both ends however far the finger goes.
    if (y0 < m_fList_Top_Limit) {
        y0 = m_fList_Top_Limit;
    } else if (y0 > m_fList_Bottom_Limit) {
        y0 = m_fList_Bottom_Limit;
    }
    Move_Rows(y0);
    // Rows that moved out of the window lose their buttons at once.
    Apply_Visible_Window();
}

void Scene_CHAR_Book::ccTouchesEnded(const engine::TouchSet& touches) {
    (void)touches;
    m_bList_Drag = 0;
}

// ===========================================================================
// the detail popup
// ===========================================================================

void Scene_CHAR_Book::Callback_Detail(engine::Ref* sender) {
    QV_LOGD(kTag, "Scene_CHAR_Book::Callback_Detail");
    SHOP_PRODUCT_INFO p{};
    // An unknown tag returns before anything has changed, leaving the input on and the popup
    // closed.
    if (!Product(Tag_Of(sender), p)) return;
    QV_LOGD(kTag, "Scene_CHAR_Book::Callback_Detail: Product_Index = %d", p.m_Pack_ID);
    if (m_pPack_Detail) {
        m_pPopup_Pack_Info->removeChild(m_pPack_Detail, true);
        // Cleared at once because the next picture is conditional: for a pack without a record the
        // pointer would otherwise still name the removed sprite.
        m_pPack_Detail = nullptr;
    }
    // Switched off before the popup opens so that the list cannot be dragged or pressed behind it;
    // Callback_Pack_Info_Close_End switches it on again.
    Self_Run(false);
    if (Card_Pack::Valid_Pack(p.m_Pack_ID)) {
        m_pPack_Detail = Cell(m_Book_Info[p.m_Pack_ID].m_Detail, 0, 0, 440, 500);
        m_pPack_Detail->setPosition(0.5f * Win().width, 0.5f * Win().height);
        m_pPack_Detail->setScaleX(m_fScale_X);
        m_pPack_Detail->setScaleY(m_fScale_Y);
        m_pPopup_Pack_Info->addChild(m_pPack_Detail, 0);
    }
    Open_Popup(m_pPopup_Pack_Info);
}

void Scene_CHAR_Book::Callback_Pack_Info_Close(engine::Ref*) {
    Close_Popup(m_pPopup_Pack_Info, &Scene_CHAR_Book::Callback_Pack_Info_Close_End);
}

void Scene_CHAR_Book::Callback_Pack_Info_Close_End() {
    // Hidden before Self_Run for the same reason as the other popups: a visible one keeps the
    // input off.
    Hide_Popup(m_pPopup_Pack_Info);
    Self_Run(true);
}
