// The screen both affection places build, the rules that drive it and the two
// requests they share. The dog's and the village's own parts:
// Scene_White_Dog.cpp, Scene_Fern_Village.cpp.
#include "Scene_Love_Place.h"

#include <cstdio>
#include <vector>

#include "Card_Bag_Layout.h"
#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Love_Replies.h"
#include "Menu_Ex.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Popup_Kit.h"
#include "Screen_Util.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Util_Ani_Gage.h"
#include "Util_Star_Burst.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/CallFunc.h"
#include "engine/CallFuncN.h"
#include "engine/Clock.h"
#include "engine/ColorLayer.h"
#include "engine/DigitLabel.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"

using card_bag::Cell;
using card_bag::Etc_Button;

namespace {

const char* const kTag = "Scene_Love_Place";
const char* const kClick = "SOUND_UI_Click.wav";
constexpr float kFade = 0.1f;
constexpr const char* kDigits = "No_Common_Tiny(13x20).png";

// The value wraps at 32 bits; updateTime_Process subtracts unsigned readings, so a wrap does not
// disturb its time step.
uint32_t Now_Ms() {
    const engine::TimeOfDay t = engine::timeOfDay();
    return static_cast<uint32_t>(static_cast<uint64_t>(t.sec) * 1000u + static_cast<uint64_t>(t.usec) / 1000u);
}

engine::DigitLabel* Digits(const char* text) { return engine::DigitLabel::create(text, kDigits, 13, 20, 33); }

// A null sender, or one that is not a node, gives -1, which Callback_List turns away with its
// range check.
int Tag_Of(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

}  // namespace

Scene_Love_Place::Scene_Love_Place(const Look& look) : m_Look(look) {}

// Only the array of rows is owned here. The icons, titles, labels and menus it points to are
// children of the scene.
Scene_Love_Place::~Scene_Love_Place() { delete[] m_pAction; }

float Scene_Love_Place::W() const { return card_bag::Win().width; }
float Scene_Love_Place::H() const { return card_bag::Win().height; }

void Scene_Love_Place::Play(const char* sound) const { engine::SoundEngine::instance().playEffect(sound); }

// x and y are fractions of the window, so (0.5, 0.5) is the centre at each size. The two axes
// scale separately, which lets a picture drawn for 480x800 keep its share of a window with other
// proportions. The sprite is returned so calls can be nested in addChild.
engine::Sprite* Scene_Love_Place::Scaled(engine::Sprite* s, float x, float y) const {
    s->setScaleX(m_fScale_X);
    s->setScaleY(m_fScale_Y);
    s->setPosition(x * W(), y * H());
    return s;
}

// ===========================================================================
// init
// ===========================================================================

bool Scene_Love_Place::init() {
    if (!Scene_Base::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    m_fScale_X = W() / 480.f;
    m_fScale_Y = H() / 800.f;
    // The gauge takes the stored love before Build_Gauge, whose Show_Gauge call prints this value.
    m_Gauge.m_fValue = static_cast<float>(Love_Rules::Read_State(m_Look.place).m_Love);

    // The order matters twice. Nodes on the same z are drawn in the order they are added, so the
    // backdrop goes first, then the figure, then the bubble. The tutorial comes last because it
    // switches off the row menus and the bonus menu, which must exist by then.
    Build_Backdrop();
    Build_Reaction();
    Build_Frame();
    Build_Action_Rows();
    Build_Gauge();
    Build_Popups();
    Screen_Util::Attach_Alarms(this);
    Build_Tutorial();
    schedule(&Scene_Love_Place::updateTime_Process);
    engine::SoundEngine::instance().playBackgroundMusic("MUSIC_Town.mp3", true);
    return true;
}

void Scene_Love_Place::Build_Backdrop() {
    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255)), 0);
    addChild(Scaled(Cell("UI_Town_Bg_Inside(429x249).png", 0, m_Look.inside_y, 429, 249), 0.5f, 0.71f), 0);
}

// The bubble comes after the place's figure on the same z: it is drawn over it.
void Scene_Love_Place::Build_Frame() {
    m_pChat = Scaled(Cell("UI_Town_Chat(170x126).png", 0, 0, 170, 126), 0.75f, 0.77f);
    addChild(m_pChat, 0);
    // Needs m_pChat, whose texture cell it sets.
    Make_Talk();
    // At z 1 this frame covers the room, the figure and the bubble, which lie at z 0.
    addChild(Scaled(Cell("UI_Town_Bg(480x800).png", 0, 0, 480, 800), 0.5f, 0.5f), 1);
    engine::Sprite* title = Scaled(Cell("UI_Town_Title(259x24).png", 0, m_Look.title_y, 259, 24), 0.06f, 0.95f);
    title->setAnchorPoint(engine::Point(0.f, 0.5f));
    addChild(title, 1);
    m_pClose = Scaled(Cell("Btn_x(60x60).png", 0, 0, 60, 60), 0.92f, 0.955f);
    addChild(m_pClose, 1);
}

void Scene_Love_Place::Build_Action_Rows() {
    // One reading of the record serves all the rows, so their clocks start from the same moment.
    const Love_Rules::State state = Love_Rules::Read_State(m_Look.place);
    m_pAction = new Town_Action_Info[ACTIONS];
    for (int i = 0; i < ACTIONS; ++i) {
        Town_Action_Info& row = m_pAction[i];
        // c is the picture number on both sheets. Icons stand four to a row, titles one: c = 7
        // gives the icon at (177, 59) and the title at y 175.
        const int c = m_Look.first_picture + i;
        // Rows are 70 design points apart. The sum is divided by the height because Scaled expects
        // a fraction: at height 800 row 1 lies at 307.6, which is 0.3845.
        const float y = (0.472f * H() - 70.f * m_fScale_Y * static_cast<float>(i)) / H();
        row.m_nIndex = i;
        row.m_pIcon = Scaled(
            Cell("Icon_town(59x59).png", 59.f * static_cast<float>(c % 4), 59.f * static_cast<float>(c / 4), 59, 59),
            0.14f, y);
        addChild(row.m_pIcon, 1);
        row.m_pTitle = Scaled(Cell("Title_town(150x25).png", 0, 25.f * static_cast<float>(c), 150, 25), 0.39f, y);
        addChild(row.m_pTitle, 1);

        row.m_pTime_Label = Digits("0");
        // Anchored on the right, the clock keeps its right edge as its digits change.
        row.m_pTime_Label->setAnchorPoint(engine::Point(1.f, 0.5f));
        row.m_pTime_Label->setScaleX(m_fScale_X);
        row.m_pTime_Label->setScaleY(m_fScale_Y);
        row.m_pTime_Label->setPosition(0.74f * W(), y * H());
        char clock[16];
        Love_Rules::Clock_Text(state.m_Cool_Down[i], clock, sizeof clock);
        row.m_pTime_Label->setString(clock);
        // A hidden label means no cool-down is running. Show_Clocks skips hidden labels, and
        // Apply_Reply shows one again after a talk.
        row.m_pTime_Label->setVisible(state.m_Cool_Down[i] != 0.f);
        addChild(row.m_pTime_Label, 1);

        const float(&cell)[3][2] = m_Look.button_cells;
        row.m_pItem = engine::MenuItem::create(Cell("Btn_Common(81x62).png", cell[0][0], cell[0][1], 81, 62),
                                               Cell("Btn_Common(81x62).png", cell[1][0], cell[1][1], 81, 62),
                                               Cell("Btn_Common(81x62).png", cell[2][0], cell[2][1], 81, 62),
                                               [this](engine::Ref* s) { Callback_List(s); });
        // The tag carries the action number to Callback_List.
        row.m_pItem->setTag(i);
        // Each row has a menu of its own, because Start_Heart launches the heart from that menu's
        // position.
        row.m_pMenu = Menu_Builder(1.f, 1.f).Row(this, 1, {row.m_pItem}, engine::Point(0.85f, y), 0.f, m_fScale_X, m_fScale_Y);
    }
}

void Scene_Love_Place::Build_Gauge() {
    const Love_Rules::State state = Love_Rules::Read_State(m_Look.place);
    m_pGage = Util_Ani_Gage::create();
    m_pGage->Init(this, 1, "UI_Town_Gauge_Heart(297x25).png", static_cast<float>(state.m_Love), 100.f, 297.f, 25.f,
                  m_fScale_X, m_fScale_Y, 1.f, 1);
    m_pGage->setPos(engine::Point(0.066f * W(), 0.897f * H()));
    addChild(m_pGage, 1);
    m_pPercent_Label = Digits("0");
    m_pPercent_Label->setAnchorPoint(engine::Point(1.f, 0.5f));
    m_pPercent_Label->setScaleX(m_fScale_X);
    m_pPercent_Label->setScaleY(m_fScale_Y);
    m_pPercent_Label->setPosition(0.44f * W(), 0.896f * H());
    addChild(m_pPercent_Label, 1);
    m_pHeart_Icon = Scaled(Cell("UI_Town_Icon_heart(42x42).png", 0, 0, 42, 42), 0.066f, 0.897f);
    addChild(m_pHeart_Icon, m_Look.heart_z);

    // Drawn at its picture's size: the menu scales it and pulses.
    engine::MenuItem* bonus =
        Menu_Builder(1.f, 1.f).Button("UI_Town_Btn_Bonus(119x38).png", engine::Rect(0, m_Look.bonus_button_y, 119, 38),
                                      [this](engine::Ref* s) { Callback_Heart_Bonus(s); });
    bonus->setTag(5);
    m_pMenu_Bonus = Menu_Builder(1.f, 1.f).Row(this, 1, {bonus}, engine::Point(0.83f, 0.896f), 0.f, m_fScale_X, m_fScale_Y);
    // The targets are absolute scales, so the pulse returns to exactly the design scale and cannot
    // drift over many rounds.
    m_pMenu_Bonus->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.4f, 1.1f * m_fScale_X, 1.1f * m_fScale_Y),
                                  engine::ScaleTo::create(0.3f, m_fScale_X, m_fScale_Y)})));
    // At full love; the village also wants no prize in effect.
    const bool full = state.m_Love == Love_Rules::kLove_Full;
    // The dog's place skips the check for a running bonus here; for it full love is enough.
    const bool free =
        m_Look.place == Love_Rules::PLACE_DOG || !Love_Rules::Bonus_In_Effect(m_Look.place, state.m_Bonus_Index);
    m_pMenu_Bonus->setVisible(full && free);
    Show_Gauge();
}

void Scene_Love_Place::Build_Popups() {
    const float w = W(), h = H();
    m_pDark = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 200));
    m_pDark->setVisible(false);
    addChild(m_pDark, m_Look.dark_z);
    // Layers begin hidden, and Modal_Open takes a visible one to mean an open popup.
    auto layer = [this](int z) {
        engine::Layer* l = engine::Layer::create();
        l->setVisible(false);
        l->setTouchEnabled(false);
        addChild(l, z);
        return l;
    };
    auto text = [this, w, h](engine::Layer* popup, const char* s, float y) {
        engine::Label* l = card_bag::Text(s, 24, card_bag::kBlack);
        l->setScaleX(m_fScale_X);
        l->setScaleY(m_fScale_Y);
        l->setPosition(0.5f * w, y * h);
        popup->addChild(l, 1);
    };
    // Buttons at their pictures' size in a row scaled by the design scale.
    auto place_menu = [this](engine::Layer* popup, const std::vector<engine::MenuItem*>& items, float padding, float y) {
        return Menu_Builder(1.f, 1.f).Row(popup, 10, items, engine::Point(0.5f, y), padding, m_fScale_X, m_fScale_Y);
    };

    // Skip a cool-down for jewels.
    m_pPopup_Skip = layer(m_Look.skip_z);
    m_pPopup_Skip->addChild(Scaled(Cell("Pop_common(460x333).png", 0, 0, 460, 333), 0.5f, 0.5f), 0);
    m_pSkip_Icon = Scaled(Cell("Icon_town(59x59).png", 0, 0, 59, 59), 0.5f, 0.6f);
    m_pPopup_Skip->addChild(m_pSkip_Icon, 1);
    m_pSkip_Title = Scaled(Cell("Title_town(150x25).png", 0, 0, 150, 25), 0.5f, 0.54f);
    m_pPopup_Skip->addChild(m_pSkip_Title, 1);
    place_menu(m_pPopup_Skip,
               {Etc_Button(0, 204, [this](engine::Ref* s) { Callback_Jewel_Close(s); }),
                Etc_Button(226, 204, [this](engine::Ref* s) { Callback_Jewel_Love(s); })},
               m_Look.skip_spacing, 0.355f);
    char price[GAME_INFO_TEXT::TEXT_SIZE];
    // The price is written into the label once, from the record as it stands now. The label is not
    // kept, so a price that changes later shows when the scene is next built.
    g_TEXT.Format_Text(price, sizeof price, m_Look.skip_text, Love_Rules::Read_State(m_Look.place).m_Skip_Price);
    text(m_pPopup_Skip, price, 0.47f);

    // The bonus: its title, tip and result buttons, and the place's own content.
    m_pBonus_Layer = layer(m_Look.bonus_z);
    m_pBonus_Layer->addChild(Scaled(Cell("UI_Town_Text_FK(256x36).png", 0, m_Look.bonus_title_y, 256, 36), 0.5f, 0.75f),
                             10);
    m_pBonus_Layer->addChild(Scaled(Cell("UI_Town_Tip(480x90).png", 0, m_Look.tip_y, 480, 90), 0.5f, 0.42f), 0);
    Build_Bonus_Content();
    // The place fills the list, so the number and kind of result buttons are its own affair; the
    // row is laid out afterwards.
    std::vector<engine::MenuItem*> results;
    Result_Items(results);
    m_pMenu_Result = place_menu(m_pBonus_Layer, results, 10.f, 0.32f);
    // Hidden and disabled until the reveal ends, so a result cannot be chosen while the roulette
    // is still running.
    m_pMenu_Result->setVisible(false);
    m_pMenu_Result->setEnabled(false);

    // Too few jewels.
    m_pPopup_Jewel = layer(m_Look.shortage_z);
    m_pPopup_Jewel->addChild(Scaled(Cell("Pop_common(460x333).png", 0, 0, 460, 333), 0.5f, 0.5f), 0);
    place_menu(m_pPopup_Jewel,
               {Etc_Button(226, 102, [this](engine::Ref* s) { Callback_Jewel_Yes(s); }),
                Etc_Button(0, 102, [this](engine::Ref* s) { Callback_Jewel_No(s); })},
               10.f, 0.355f);
    text(m_pPopup_Jewel, g_TEXT.Get_Text(8), 0.54f);
}

void Scene_Love_Place::Build_Tutorial() {
    // Returning here leaves m_pTutorial null, which is how Modal_Open knows that no tutorial is in
    // the way.
    if (g_Info.m_Tutorial[m_Look.tutorial_flag] != 0) return;
    // The count starts a second below 0, and a tap dismisses the picture only above 0. A tap
    // carried over from the last screen therefore does not close it unread.
    m_fTuto_Time = -1.f;
    Self_Run(false);
    m_pTutorial = Scaled(Cell(m_Look.tutorial, 0, 0, 480, 800), 0.5f, 0.5f);
    addChild(m_pTutorial, Screen_Util::kShared_Z);
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_Love_Place::updateTime_Process(float) {
    const uint32_t now = Now_Ms();
    // The first update has no earlier tick and passes 0 seconds to everything below.
    const float dt = m_nTick_Old != 0 ? static_cast<float>(now - m_nTick_Old) * 0.001f : 0.f;
    m_nTick_Old = now;
    if (g_Info.m_Tutorial[m_Look.tutorial_flag] == 0) m_fTuto_Time += dt;

    // Taking the type and putting 0 back in one step makes each reply count once. The acquire
    // pairs with the release in Hand_Over, so the result and bonus fields written before it can be
    // read here. Scene changes caused by a reply thus happen in the update.
    const int type = m_nReply_Type.exchange(0, std::memory_order_acq_rel);
    if (type != 0) Apply_Reply(type, m_nReply_Result);

    if (m_Gauge.Step(dt)) {
        Show_Gauge();
        m_pMenu_Bonus->setVisible(m_Gauge.m_fValue == static_cast<float>(Love_Rules::kLove_Full));
    }
    // Comes after the reply: a label that Apply_Reply has just made visible gets its text in the
    // same frame, or is hidden again if no cool-down runs.
    Show_Clocks();

    int frame = 0;
    // Each update handles at most one event of the reveal. The frames are only show: the prize was
    // already in the reply, and END passes it on as m_nBonus_Index.
    switch (m_Reveal.Step(dt, &frame)) {
        case Love_Rules::Reveal::SHOW_FRAME:
            Reveal_Frame(frame);
            break;
        case Love_Rules::Reveal::END:
            m_pMenu_Result->setVisible(true);
            m_pMenu_Result->setEnabled(true);
            Reveal_End(m_nBonus_Index);
            break;
        case Love_Rules::Reveal::NONE:
            break;
    }
}

void Scene_Love_Place::Show_Gauge() {
    m_pGage->setRate(m_Gauge.m_fValue);
    char text[16];
    // Rounded for display only: 99.6 reads "100%", while the bonus button compares the value
    // itself with full love.
    std::snprintf(text, sizeof text, "%.0f%%", static_cast<double>(m_Gauge.m_fValue));
    m_pPercent_Label->setString(text);
}

void Scene_Love_Place::Show_Clocks() {
    const Love_Rules::State state = Love_Rules::Read_State(m_Look.place);
    for (int i = 0; i < ACTIONS; ++i) {
        engine::DigitLabel* label = m_pAction[i].m_pTime_Label;
        // Once hidden at 0, a clock stays hidden until the next accepted talk.
        if (!label->isVisible()) continue;
        if (state.m_Cool_Down[i] > 0.f) {
            char clock[16];
            Love_Rules::Clock_Text(state.m_Cool_Down[i], clock, sizeof clock);
            label->setString(clock);
        } else {
            label->setVisible(false);
        }
    }
}

void Scene_Love_Place::Make_Talk() {
    const int line = Love_Rules::Talk_Line(Love_Rules::Read_State(m_Look.place).m_Love);
    // Without a line for this love value the bubble keeps its last picture.
    if (line < 0) return;
    m_pChat->setTextureRect(engine::Rect(m_Look.talk_cells[line][0], m_Look.talk_cells[line][1], 170, 126));
}

// ===========================================================================
// input and the ways out
// ===========================================================================

void Scene_Love_Place::Self_Run(bool on) {
    // The place stays off under its popups, the bonus layer and the tutorial.
    if (on && Modal_Open()) on = false;
    for (int i = 0; m_pAction && i < ACTIONS; ++i) m_pAction[i].m_pMenu->setEnabled(on);
    if (m_pMenu_Bonus) m_pMenu_Bonus->setEnabled(on);
}

// Works on the items inside the menus, apart from Self_Run. A row answers only when both are on,
// so Self_Run can give back the bonus button after a reply while the actions wait for the reaction
// to end.
void Scene_Love_Place::Action_Items(bool on) {
    for (int i = 0; i < ACTIONS; ++i) m_pAction[i].m_pItem->setEnabled(on);
}

void Scene_Love_Place::ccTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    // During the tutorial's first second a tap falls through to the tests below, so the close
    // button already works then.
    if (g_Info.m_Tutorial[m_Look.tutorial_flag] == 0 && m_fTuto_Time > 0.f) {
        removeChild(m_pTutorial, true);
        // Cleared before Self_Run(true), since Modal_Open would otherwise still see a tutorial and
        // keep the buttons off.
        m_pTutorial = nullptr;
        // The flag also stops the tutorial clock in the update, and has to be set before the save.
        g_Info.m_Tutorial[m_Look.tutorial_flag] = 1;
        Tutorial_Save();
        Self_Run(true);
        Play(kClick);
        return;
    }
    Touch_Reaction(p);
    // The close picture is a plain sprite tested by hand, so Self_Run does not switch it off.
    if (m_pClose->boundingBox().containsPoint(p)) Leave_By_Close();
}

void Scene_Love_Place::keyBackClicked() { Leave_By_Back_Key(); }

// To be called before each move to another scene: it cuts the request loose, detaches the alarms
// and changes the music.
void Scene_Love_Place::Self_Clean() {
    // What a running request would still show here is dropped from now on.
    m_Net.Leave();
    Screen_Util::Detach_Alarms(this);
    engine::SoundEngine::instance().playBackgroundMusic("MUSIC_Menu.mp3", true);
}

void Scene_Love_Place::Leave_For_Select_By_Id() {
    Self_Clean();
    Play(kClick);
    Info::Move_Scene(m_Look.scene_id, 3);
}

// ===========================================================================
// popups and buttons
// ===========================================================================

bool Scene_Love_Place::Modal_Open() const {
    for (const engine::Layer* popup : {m_pPopup_Skip, m_pPopup_Jewel, m_pBonus_Layer})
        if (popup && popup->isVisible()) return true;
    return m_pTutorial != nullptr;
}

void Scene_Love_Place::Open_Popup(engine::Layer* popup) { Popup_Kit::Open(m_pDark, popup); }

// The work that follows a closing popup goes into end, which is handed to Popup_Kit::Close as its
// callback. The jewel popups' end methods hide the popup first and then go on, so that Self_Run no
// longer finds it open.
void Scene_Love_Place::Close_Popup(engine::Layer* popup, void (Scene_Love_Place::*end)()) {
    Popup_Kit::Close(popup, [this, end] { (this->*end)(); });
    Play(kClick);
}

void Scene_Love_Place::Callback_List(engine::Ref* sender) {
    const int action = Tag_Of(sender);
    if (action < 0 || action >= ACTIONS) return;
    // The request and Apply_Reply both read this later, so it must not change while a request
    // runs. Start_Request sees to that by switching the menus off.
    m_nAction_Index = action;
    // A plain talk pays nothing. Callback_Jewel_Love_End sets the flag to 1, and clearing it here
    // keeps an earlier paid skip from being sent again.
    m_nPay = 0;
    Play(kClick);
    // An action still cooling down sends nothing yet: it opens the skip popup with the action's
    // own icon and title.
    if (Love_Rules::Read_State(m_Look.place).m_Cool_Down[action] > 0.f) {
        Self_Run(false);
        const int c = m_Look.first_picture + action;
        m_pSkip_Icon->setTextureRect(
            engine::Rect(59.f * static_cast<float>(c % 4), 59.f * static_cast<float>(c / 4), 59, 59));
        m_pSkip_Title->setTextureRect(engine::Rect(0, 25.f * static_cast<float>(c), 150, 25));
        m_pSkip_Title->setPosition(m_Look.title_x[action] * W(), 0.54f * H());
        Open_Popup(m_pPopup_Skip);
        return;
    }
    // The items stay off past the reply, until Love_Motion_End. Otherwise a second action could
    // cut into a running reaction.
    Action_Items(false);
    Start_Request(PT_CS_LOVE_TALK);
}

void Scene_Love_Place::Callback_Jewel_Love(engine::Ref*) {
    Close_Popup(m_pPopup_Skip, &Scene_Love_Place::Callback_Jewel_Love_End);
}

void Scene_Love_Place::Callback_Jewel_Love_End() {
    Popup_Kit::Hide(m_pDark, m_pPopup_Skip);
    // The jewel count is the only test here: the price is the server's.
    if (g_Info.Get_Star() < 1) {
        On_Box_Shop_Jewel();
        return;
    }
    Action_Items(false);
    m_nPay = 1;
    Start_Request(PT_CS_LOVE_TALK);
}

void Scene_Love_Place::Callback_Jewel_Close(engine::Ref*) {
    Close_Popup(m_pPopup_Skip, &Scene_Love_Place::Callback_Jewel_Close_End);
}

// Unlike Callback_Jewel_No_End this leaves the items alone, because the skip popup opens before
// they are switched off.
void Scene_Love_Place::Callback_Jewel_Close_End() {
    Popup_Kit::Hide(m_pDark, m_pPopup_Skip);
    Self_Run(true);
}

void Scene_Love_Place::On_Box_Shop_Jewel() { Open_Popup(m_pPopup_Jewel); }

void Scene_Love_Place::Callback_Jewel_Yes(engine::Ref*) {
    Close_Popup(m_pPopup_Jewel, &Scene_Love_Place::Callback_Jewel_Yes_End);
}

// The tab is chosen before the move, as this scene is on its way out after it.
void Scene_Love_Place::Callback_Jewel_Yes_End() {
    Popup_Kit::Hide(m_pDark, m_pPopup_Jewel);
    Self_Clean();
    g_Scene_Shop_Tab = 1;
    Info::Move_Scene(m_Look.scene_id, 6);
}

void Scene_Love_Place::Callback_Jewel_No(engine::Ref*) {
    Close_Popup(m_pPopup_Jewel, &Scene_Love_Place::Callback_Jewel_No_End);
}

// Both switches are needed: after a refused talk the menus are off from Start_Request and the
// items from the button that began it.
void Scene_Love_Place::Callback_Jewel_No_End() {
    Popup_Kit::Hide(m_pDark, m_pPopup_Jewel);
    Self_Run(true);
    Action_Items(true);
}

void Scene_Love_Place::Callback_Heart_Bonus(engine::Ref*) {
    // Buttons left from an earlier draw are put away before the new one is asked for.
    m_pMenu_Result->setVisible(false);
    m_pMenu_Result->setEnabled(false);
    // Kept in a member so that a retry from the alarm box sends the same kind again.
    m_nBonus_Kind = Love_Rules::KIND_DRAW;
    Start_Request(PT_CS_LOVE_BONUS);
}

void Scene_Love_Place::Callback_ReLove(engine::Ref*) {
    Close_Popup(m_pBonus_Layer, &Scene_Love_Place::Callback_ReLove_End);
}

// The layer is not hidden here. Apply_Reply and Apply_Bonus do that when the answer comes, so the
// bonus layer and the dark layer are not cleared before then.
void Scene_Love_Place::Callback_ReLove_End() {
    m_nBonus_Kind = Love_Rules::KIND_RELOVE;
    Start_Request(PT_CS_LOVE_BONUS);
}

void Scene_Love_Place::Callback_Game(engine::Ref*) {
    Close_Popup(m_pBonus_Layer, &Scene_Love_Place::Callback_Game_End);
}

void Scene_Love_Place::Callback_Game_End() {
    m_nBonus_Kind = Love_Rules::KIND_GAME;
    Start_Request(PT_CS_LOVE_BONUS);
}

// ===========================================================================
// the reaction and the hearts
// ===========================================================================

void Scene_Love_Place::Fade_Chat(bool in) {
    if (in) {
        m_pChat->runAction(engine::FadeIn::create(kFade));
    } else {
        m_pChat->runAction(engine::FadeOut::create(kFade));
    }
}

void Scene_Love_Place::Start_Heart(int action) {
    const float* c = m_Look.heart_cell;
    engine::Sprite* heart = Cell(m_Look.heart_picture, c[0], c[1], c[2], c[3]);
    heart->setScaleX(m_fScale_X);
    heart->setScaleY(m_fScale_Y);
    heart->setPosition(m_pAction[action].m_pMenu->getPosition());
    engine::Animation* beat = engine::Animation::create();
    // Ten cells, four to a row, at 0.05 s each make a beat of half a second, so the heart beats
    // twice on its flight of one second.
    const float cells[10][2] = {{0, 0},   {64, 0},   {128, 0},  {192, 0}, {0, 64},
                                {64, 64}, {128, 64}, {192, 64}, {0, 128}, {64, 128}};
    for (const auto& cell : cells)
        beat->addSpriteFrameWithFileName("heartAni(64x64).png", engine::Rect(cell[0], cell[1], 64, 64));
    beat->setDelayPerUnit(0.05f);
    heart->runAction(engine::RepeatForever::create(engine::Animate::create(beat)));
    const engine::Rect icon = m_pHeart_Icon->boundingBox();
    // A pointer, not the number, goes along: the step is read when the heart lands, one second
    // later.
    float* step = &m_fLove_Step[action];
    heart->runAction(engine::Sequence::create(
        {engine::MoveTo::create(1.f, engine::Point(icon.getMidX(), icon.getMidY())),
         engine::CallFuncN::create([this, step](engine::Node* n) { Callback_To_Heart_End(n, step); })}));
    addChild(heart, 10);
    Play("SOUND_Heart_fly.wav");
}

void Scene_Love_Place::Callback_To_Heart_End(engine::Node* heart, float* loveStep) {
    // Only the pending amount grows here; m_Gauge.Step works on it in later updates. The bar thus
    // starts to move when the heart arrives, not when the reply does.
    m_Gauge.m_fPending += *loveStep;
    m_pHeart_Icon->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.3f * m_fScale_X, 1.3f * m_fScale_Y),
                                  engine::ScaleTo::create(0.1f, m_fScale_X, m_fScale_Y)}));
    Util_Star_Burst(this, heart->getPosition());
    // Last, because the burst above still needs the heart's position and the node may be gone
    // afterwards.
    heart->removeFromParentAndCleanup(true);
}

// Closes what Apply_Reply opened: the items come back, the bubble fades in, and its line is chosen
// from the love value as it now stands.
void Scene_Love_Place::Love_Motion_End() {
    Action_Items(true);
    Fade_Chat(true);
    Make_Talk();
}

// ===========================================================================
// requests: starting and answering
// ===========================================================================

void Scene_Love_Place::Start_Request(int packetType) {
    void* (*thread)(void*) = packetType == PT_CS_LOVE_TALK ? Talk_Thread() : Bonus_Thread();
    Self_Run(false);
    // Passed as the base type, since the thread functions cast the void pointer back to exactly
    // that.
    if (Net_Start(&m_Net, thread, static_cast<Scene_Love_Place*>(this), &m_Thread)) return;
    QV_LOGE(kTag, "request %d not started: the place is usable again", packetType);
    Self_Run(true);
    Action_Items(true);
}

void Scene_Love_Place::Result_Alarm_Box(int packetType, int action) {
    // Done for each packet type, even those this screen does not answer, so the spinner does not
    // stay up behind the box.
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
    if (packetType != PT_CS_LOVE_TALK && packetType != PT_CS_LOVE_BONUS) return;
    if (action == Util_Alarm_Box::ACTION_RETRY) {
        // The same action, pay flag or kind again.
        Start_Request(packetType);
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(this);
    }
}

// The type is stored last, with release order, because a type other than 0 is the signal that the
// rest can be read. Storing it first would let the update pick up an old result.
void Scene_Love_Place::Hand_Over(int packetType, int result) {
    m_nReply_Result = result;
    m_nReply_Type.store(packetType, std::memory_order_release);
}

void Scene_Love_Place::Apply_Reply(int packetType, int result) {
    if (packetType == PT_CS_LOVE_TALK) {
        if (result != 0) {
            // Refused (too few jewels for the skip, say): the buttons wait for the popup's answer.
            On_Box_Shop_Jewel();
            return;
        }
        // Made visible first; Show_Clocks writes the time into it later in the same update.
        m_pAction[m_nAction_Index].m_pTime_Label->setVisible(true);
        Self_Run(true);
        Play_Reaction(m_nAction_Index);
        Fade_Chat(false);
        Start_Heart(m_nAction_Index);
        return;
    }
    if (result != 0) {
        // Refused: the actions come back, with no shrunken bonus layer or dark layer left over them.
        Popup_Kit::Hide(m_pDark, m_pBonus_Layer);
        Self_Run(true);
        return;
    }
    // The love is set straight from the reply and not added to the pending amount, so the gauge
    // jumps there without climbing.
    m_Gauge.m_fValue = static_cast<float>(m_nReply_Love);
    m_pGage->setRate(m_Gauge.m_fValue);
    Bonus_Button_After_Reply(m_nReply_Love);
    Show_Gauge();
    Apply_Bonus(m_nBonus_Kind);
}

void Scene_Love_Place::Bonus_Button_After_Reply(int love) {
    const int index = Love_Rules::Read_State(m_Look.place).m_Bonus_Index;
    m_pMenu_Bonus->setVisible(love == Love_Rules::kLove_Full && !Love_Rules::Bonus_In_Effect(m_Look.place, index));
}

void Scene_Love_Place::Apply_Bonus(int kind) {
    if (kind == Love_Rules::KIND_DRAW) {
        // The drawn number is not passed to the reveal: the place gives the start frame and the
        // range, and m_nBonus_Index is shown at the end.
        m_Reveal.Start(Reveal_Start(), Reveal_First(), Reveal_Last());
        Self_Run(false);
        Open_Popup(m_pBonus_Layer);
        // The result buttons come when the reveal ends.
        m_pMenu_Result->setEnabled(false);
        Reveal_Begin(m_nBonus_Index);
        After_Bonus(kind);
        return;
    }
    // Hidden before Self_Run(true) below, which would otherwise find the bonus layer open and keep
    // the buttons off.
    Popup_Kit::Hide(m_pDark, m_pBonus_Layer);
    After_Bonus(kind);
    if (kind == Love_Rules::KIND_RELOVE) {
        Self_Run(true);
        return;
    }
    // Taken: the record holds the bonus and its time; on to the games.
    Self_Clean();
    Info::Move_Scene(m_Look.scene_id, 3);
}

// ===========================================================================
// requests
// ===========================================================================

void Scene_Love_Place::Thread_Talk(Scene_Love_Place* self) {
    // The request is an argument, so it runs to its end before Net_Thread_End is entered with its
    // result.
    Net_Thread_End(&self->m_Net, self->NET_LOVE_TALK(), PT_CS_LOVE_TALK);
}

void Scene_Love_Place::Thread_Bonus(Scene_Love_Place* self) {
    Net_Thread_End(&self->m_Net, self->NET_LOVE_BONUS(), PT_CS_LOVE_BONUS);
}

int Scene_Love_Place::NET_LOVE_TALK() {
    Love_Reply::Talk t;
    const int place = m_Look.place;
    // Copied once, so the action sent and the action committed are the same even if the member
    // changes in between.
    const int action = m_nAction_Index;
    Net_Request req(PT_CS_LOVE_TALK, "PT_CS_LOVE_TALK", &m_Net);
    // The order of these values is the order on the wire and must match what the server reads.
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << place << m_nPay << action;
    // The steps hold t and the locals by reference, which works because Run is called before they
    // go out of scope.
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) { Love_Reply::Read(r, t); })
        .Commit([&](const Net_Reply&) { Love_Reply::Commit(place, action, t); })
        .Screen([&](const Net_Reply& r) { Hand_Over(PT_CS_LOVE_TALK, r.Result()); });
    return req.Run();
}

int Scene_Love_Place::NET_LOVE_BONUS() {
    Love_Reply::Bonus t;
    const int place = m_Look.place;
    Net_Request req(PT_CS_LOVE_BONUS, "PT_CS_LOVE_BONUS", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << place << m_nBonus_Kind;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) { Love_Reply::Read(r, place, t); })
        .Commit([&](const Net_Reply&) { Love_Reply::Commit(place, t); })
        .Screen([&](const Net_Reply& r) {
            // Set before Hand_Over, whose release makes them visible to the update. An answer that
            // is not done leaves the earlier kind, index and love untouched.
            if (t.Done()) {
                m_nBonus_Kind = t.m_Kind;
                m_nBonus_Index = t.m_Index;
                m_nReply_Love = t.m_Love;
            }
            // A result 0 the place cannot use is handled as a refusal.
            Hand_Over(PT_CS_LOVE_BONUS, t.Done() ? 0 : (r.Result() != 0 ? r.Result() : -1));
        });
    return req.Run();
}
