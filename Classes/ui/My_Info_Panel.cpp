/*
 * Builds the player's info layer once, then opens it, closes it and routes touches within it.
 * Build makes the dimmer and the hidden panel and fills the panel through Build_Player; Open turns
 * the host's input off and shows both, and the two close callbacks shrink the panel, hide both and
 * turn the input on again. Touch_Began sends a touch to the head, the name or a card. A head or
 * nickname popup replaces the panel while the dimmer stays up, and delegateHead or
 * delegateNickname brings the panel back. Build has to run before Open.
 */
#include "My_Info_Panel.h"

#include <cstdio>

#include "Info.h"
#include "Menu_Builder.h"
#include "Net_Info_Rank.h"
#include "Player_Info_Parts.h"
#include "Popup_Kit.h"
#include "RankInfo.h"
#include "Scene_Base.h"
#include "Scene_Table.h"
#include "Screen_Place.h"
#include "Util_Head.h"
#include "Util_Nickname.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Rect.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

namespace {

constexpr int SWITCH_SCHOOL = 14;
constexpr int POPUP_Z = 100;

void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

// Places n at fractions of the window on layer.
void Place(engine::Node* layer, engine::Node* n, float x, float y, int z) {
    const engine::Size win = engine::Director::instance().getWinSize();
    n->setPosition(engine::Point(x * win.width, y * win.height));
    layer->addChild(n, z);
}

// Returns n, so that a node can be created, scaled and placed in one expression.
engine::Node* Scaled(engine::Node* n, float scaleX, float scaleY, float factor = 1.f) {
    n->setScaleX(scaleX * factor);
    n->setScaleY(scaleY * factor);
    return n;
}

}  // namespace

void My_Info_Panel::Build(engine::Node* owner, engine::Node* popups, My_Info_Host* host, const My_Info_Look& look) {
    m_pPopups = popups;
    m_pHost = host;
    m_Look = look;
    const engine::Size win = engine::Director::instance().getWinSize();
    // Width and height scale separately: a 720 x 1280 window gives sx = 1.5 and sy = 1.6, so
    // pictures may stretch a little more one way than the other.
    const float sx = win.width / 480.f, sy = win.height / 800.f;
    auto at = [this](engine::Node* n, float x, float y, int z) { Place(m_My_Info_Layer, n, x, y, z); };
    auto scaled = [&](engine::Node* n, float factor = 1.f) { return Scaled(n, sx, sy, factor); };

    m_pInfo_Dim = Screen_Place::Dimmer(owner, look.dim_z);
    m_My_Info_Layer = engine::Layer::create();
    m_My_Info_Layer->setPosition(engine::Point(0, 0));
    owner->addChild(m_My_Info_Layer, look.panel_z);

    engine::Sprite* background = look.background_cell
                                     ? engine::Sprite::create("User_Info_Bg(446x512).png", engine::Rect(0, 0, 446, 512))
                                     : engine::Sprite::create("User_Info_Bg(446x512).png");
    at(scaled(background), 0.5f, 0.5f, 0);
    at(scaled(engine::Sprite::create("User_Info_Title(112x26).png", engine::Rect(0, 26, 112, 26))), 0.2f, 0.78f, 0);
    // pen_scale multiplies the design scale: 0.5 at sx = 1.5 draws the picture at 0.75 of its
    // width.
    at(scaled(engine::Sprite::create("tx_tianxie.png"), look.pen_scale), 0.3065f, 0.61f, 1);
    at(scaled(engine::Sprite::create("tx_tianxie.png"), look.pen_scale), 0.8665f, 0.66f, 1);

    const Menu_Builder build(sx, sy);
    engine::MenuItem* close =
        build.Button("Btn_x(60x60).png", engine::Rect(60, 0, 60, 60), engine::Point(0.89f, 0.785f), this,
                     &My_Info_Panel::Callback_My_Info_Layer_Close);
    m_pSchool_Button =
        build.Button("UI_Rank_School_Btn_Info(100x40).png", engine::Rect(0, 0, 100, 40), engine::Point(0.83f, 0.71f),
                     this, &My_Info_Panel::Callback_My_Info_Layer_School);
    engine::MenuItem* score =
        build.Button("Btn_Minigame_Score(70x60).png", engine::Rect(0, 0, 70, 60), engine::Point(0.85f, 0.32f), this,
                     &My_Info_Panel::Callback_My_Info_Layer_Score);
    // The items are already at (sx, sy), the scale build also gives the menu, so a press starts
    // and ends at the size drawn here.
    build.Menu(m_My_Info_Layer, 0, {close, m_pSchool_Button, score});
    if (g_Info.m_bSwitch[SWITCH_SCHOOL] == 0) {
        m_pSchool_Button->setEnabled(false);
        m_pSchool_Button->setVisible(false);
    }

    auto label = [&](const char* text, float size, const engine::Point& anchor, float x, float y) {
        engine::Label* l = engine::Label::create(text, "Arial", size);
        l->setColor(engine::Color3B(0, 0, 0));
        l->setAnchorPoint(anchor);
        // Without scale_labels only the position follows the window; the text keeps its font size.
        if (look.scale_labels) scaled(l);
        at(l, x, y, 0);
        return l;
    };
    m_pName = label("Lv.1 플레이어", 22, engine::Point(0, 0.5f), 0.43f, 0.679f);
    m_pName->setHorizontalAlignment(engine::TextAlignment::Left);
    m_pScore = label("12345", 20, engine::Point(1, 0.5f), 0.76f, 0.3f);
    m_pSchool = label("", 22, engine::Point(0, 0.5f), 0.43f, 0.624f);

    // Comes after the layer, the labels and the school button, which it fills without checking
    // that they exist.
    Build_Player(sx, sy);
    m_My_Info_Layer->setVisible(false);
}

void My_Info_Panel::Build_Player(float scaleX, float scaleY) {
    const char* const tag = m_Look.screen;
    const Net_Info_Rank* me = g_Info.m_Friend_List.Find_INFO(g_Info.m_Play_Index);
    if (!me) {
        // Returning here leaves m_pHead null and the cards untouched; Touch_Began and delegateHead
        // therefore test m_pHead before using it.
        QV_LOGW(tag, "%s: own entry %d not in the friend list", tag, g_Info.m_Play_Index);
        return;
    }
    Player_Info_Parts::Equip_Cards(m_Info_Card, m_My_Info_Layer, tag);

    // The head follows the entry the record names as the player's own; an
    // index that names no entry falls back to the entry found above.
    const Net_Info_Rank* headEntry = g_Info.m_Friend_List.Get_INFO(g_Info.m_My_Friend_Index);
    if (!headEntry) headEntry = me;
    if (m_Look.log_head) QV_LOGI(tag, "================ %s", headEntry->m_Pic);
    m_pHead = RankInfo::createHead(headEntry->m_Pic, headEntry->m_User_Type);
    if (m_pHead) {
        if (m_Look.scale_head) Scaled(m_pHead, scaleX, scaleY);
        Place(m_My_Info_Layer, m_pHead, 0.201f, m_Look.head_y, 0);
    }

    Player_Info_Parts::Show_Name(m_pName, *me);
    char text[24];
    // An int takes at most 11 characters, as in -2147483648, plus the terminator, so 24 bytes hold
    // any score.
    std::snprintf(text, sizeof text, "%d", me->m_Score);
    m_pScore->setString(text);

    // An ID that finds no school leaves the line empty and hides the button that leads to the
    // ranking.
    const School_Info* school = g_Info.Get_SCHOOL_INFO(me->m_wSchool_ID);
    m_pSchool->setString(school ? school->m_Name : "");
    m_pSchool_Button->setVisible(school != nullptr);
}

// Tests the dimmer and not the panel, because the panel is invisible while one of its popups is
// up. The null test makes the answer false before Build.
bool My_Info_Panel::Is_Open() const { return m_pInfo_Dim && m_pInfo_Dim->isVisible(); }

void My_Info_Panel::Open() {
    m_pHost->Info_Self_Run(false);
    // A flag left over from a close would make Touch_Began swallow every touch on the reopened
    // panel.
    m_bClosing = false;
    Popup_Kit::Open(m_pInfo_Dim, m_My_Info_Layer);
    Play("SOUND_UI_Click.wav");
}

bool My_Info_Panel::Touch_Began(const engine::Point& p) {
    if (!Is_Open()) return false;
    // A popup of the panel is up, or the panel is closing: nothing more opens.
    if (!m_My_Info_Layer->isVisible() || m_bClosing) return true;
    const char* const tag = m_Look.screen;
    const engine::Size win = engine::Director::instance().getWinSize();
    // The head and the cards are children of the layer, so their boxes are in layer space. The
    // name area further down is laid out in window coordinates and is tested against p itself.
    const engine::Point local = m_My_Info_Layer->convertToNodeSpace(p);

    // The head is tested first, then the name, then the cards; the first hit takes the touch, so
    // areas that overlap are decided by this order.
    if (m_pHead && m_pHead->boundingBox().containsPoint(local)) {
        if (m_Look.log_touches) QV_LOGI(tag, "%s::ccTouchesBegan: touch icon", tag);
        m_My_Info_Layer->setVisible(false);
        if (Util_Head* popup = Util_Head::create()) {
            popup->setDelegate(m_pHost->Info_Head_Delegate());
            popup->setHead(true, g_Info.m_Head_Pic);
            m_pPopups->addChild(popup, POPUP_Z);
        }
        return true;
    }
    // On a 480 x 800 window this spans x 168 to 408 and y 504 to 568, around the name label, which
    // starts at x 206.4 and is centred at y 543.2.
    const engine::Rect nameArea(0.35f * win.width, 0.63f * win.height, 0.5f * win.width, 0.08f * win.height);
    if (nameArea.containsPoint(p)) {
        if (m_Look.log_touches) QV_LOGI(tag, "%s::ccTouchesBegan: touch name", tag);
        m_My_Info_Layer->setVisible(false);
        if (Util_Nickname* popup = Util_Nickname::create()) {
            popup->setDelegate(m_pHost->Info_Nickname_Delegate());
            popup->setName(g_Info.m_Nickname);
            popup->setEditMode();
            m_pPopups->addChild(popup, POPUP_Z);
        }
        return true;
    }
    // The result is not needed: an open panel takes the touch whether or not a card was hit.
    Player_Info_Parts::Flip_Touched_Card(m_Info_Card, local);
    return true;
}

void My_Info_Panel::Callback_My_Info_Layer_Close(engine::Ref*) {
    Play("SOUND_UI_Click.wav");
    // Set before the shrink starts, so that no popup opens and no card flips while the panel is
    // going away.
    m_bClosing = true;
    // The callback holds this, so the panel object has to live until the shrink has ended.
    Popup_Kit::Close(m_My_Info_Layer, [this] { Callback_My_Info_Layer_Close_End(); });
}

void My_Info_Panel::Callback_My_Info_Layer_Close_End() {
    m_bClosing = false;
    Popup_Kit::Hide(m_pInfo_Dim, m_My_Info_Layer);
    // Last step, the counterpart of Info_Self_Run(false) in Open: the screen takes input again
    // only after the dimmer and the panel have been told to hide.
    m_pHost->Info_Self_Run(true);
}

void My_Info_Panel::Callback_My_Info_Layer_School(engine::Ref*) {
    // Written before Leave_For is called, because Make_Screen runs while its arguments are
    // evaluated; the new screen is made with the ID already in place. The value stays set even if
    // no screen comes back.
    g_wScene_Student_Rank_School_ID = g_Info.m_wSchool;
    Player_Info_Parts::Leave_For(m_Look.screen, "Scene_Student_Rank", Info::Make_Screen(16),
                                 [this] { m_pHost->Info_Self_Clean(); });
}

void My_Info_Panel::Callback_My_Info_Layer_Score(engine::Ref*) {
    g_MG_Score_Player_Index = g_Info.m_Play_Index;
    g_MG_Score_Back_Scene = m_Look.score_back;
    // The host is cleaned through the lambda, which Leave_For calls only when the score page
    // exists.
    Player_Info_Parts::Leave_For(m_Look.screen, "Scene_MG_Score", Info::Make_Screen(Direct_Screen::MG_Score),
                                 [this] { m_pHost->Info_Self_Clean(); });
}

void My_Info_Panel::delegateHead(bool changed, const char* head) {
    QV_LOGI(m_Look.screen, "%s::delegateHead: changed = %d, head = %s", m_Look.screen, changed ? 1 : 0,
            head ? head : "");
    // Touch_Began hid the panel for the popup, so it is shown again whether or not the head
    // changed.
    m_My_Info_Layer->setVisible(true);
    // The -1 fills a parameter that updateHead ignores; the frame and the glow stay as they were.
    if (changed && m_pHead && head) RankInfo::updateHead(m_pHead, head, -1);
}

void My_Info_Panel::delegateNickname(bool success) {
    QV_LOGI(m_Look.screen, "%s::delegateNickname success = %d", m_Look.screen, success ? 1 : 0);
    m_My_Info_Layer->setVisible(true);
    // A failed change keeps the old line. After a successful one the entry is looked up afresh,
    // and the label shows the level and nickname it holds by then.
    if (!success) return;
    if (const Net_Info_Rank* me = g_Info.m_Friend_List.Find_INFO(g_Info.m_Play_Index))
        Player_Info_Parts::Show_Name(m_pName, *me);
}
