/*
 * Plays the opening of a card pack as a chain of timed steps, each started by the callback that
 * ends the one before. Effect stores the look and card ids and shows the overlay; the next tick
 * builds the pack sprites, and a tap tears the lid. Callback_Card_Result_Head_End then drops the
 * wrapping, Callback_Card_Result_Body_End reveals one card or deals five, and
 * Callback_Card_Result_Card_Display_End turns the buttons on. The dimmer's visibility marks an
 * opening as running, and the touch text's visibility marks the pack as still sealed. Close
 * restores both for the next opening, while the other way out replaces the scene.
 */
#include "Scene_Util_Effect_Card.h"

#include <algorithm>

#include "GAME_INFO_CHAR.h"
#include "GL_Handover.h"
#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Scene_Base.h"
#include "Screen_Place.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/CallFunc.h"
#include "engine/ColorLayer.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeOut.h"
#include "engine/JumpBy.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/MoveTo.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace {

const char* const kTag = "Scene_Util_Effect_Card";

// The numbers are pixel corners of cells in the picture sheets. The strip has only an x, because
// Kind_Look takes its cell from the top row.
struct Pack_Look_Row {
    int cards;
    float package_x, package_y;
    float bottom_x, bottom_y;
    int lid;  // 0 normal, 1 premium
    float strip_x;
};

const char* const kLid_Sheet[2] = {"Eff_PackUpNorm(225x78).png", "Eff_PackUpPrem(225x78).png"};

// Indexed by pack kind: odd kinds hold five cards and use the right-hand package and body cells,
// and kinds from 2 on use the second row and the premium lid. Kind 3, for example, takes its
// package at (175, 252), its body at (175, 220), lid sheet 1 and the strip at x 154.
const Pack_Look_Row kPack[Scene_Util_Effect_Card::KIND_COUNT] = {
    {1, 0, 0, 0, 0, 0, 0},        {5, 175, 0, 175, 0, 0, 0},       {1, 0, 252, 0, 220, 1, 154},
    {5, 175, 252, 175, 220, 1, 154}, {1, 0, 252, 0, 220, 1, 154},  {5, 175, 252, 175, 220, 1, 154},
};

// Landing places of the five cards, as fractions of the screen.
const engine::Point kSlot[Scene_Util_Effect_Card::CARD_MAX] = {
    {0.335f, 0.73f}, {0.655f, 0.73f}, {0.18f, 0.49f}, {0.5f, 0.49f}, {0.82f, 0.49f}};

void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

}  // namespace

Scene_Util_Effect_Card* Scene_Util_Effect_Card::create() { return engine::createObject<Scene_Util_Effect_Card>(); }

Scene_Util_Effect_Card::Scene_Util_Effect_Card()
    : m_fScale_X(1),
      m_fScale_Y(1),
      m_pOwner(nullptr),
      m_Pack_Kind(-1),
      m_pDim(nullptr),
      m_Card_ID{-1, -1, -1, -1, -1},
      m_Rebuild(0),
      m_pEffect_Node(nullptr),
      m_pPackage(nullptr),
      m_pPack_Lid(nullptr),
      m_pPack_Bottom(nullptr),
      m_pTouch_Text(nullptr),
      m_pIn_Card(nullptr),
      m_pPack_Tap(nullptr),
      m_pLid_Texture{},
      m_pCard_View(nullptr),
      m_pCard_Back{},
      m_pMenu(nullptr),
      m_pAlive(std::make_shared<bool>(true)) {}

// Steps posted by Effect hold their own reference to the flag, so they can still read it after
// this object is gone, and then do nothing.
Scene_Util_Effect_Card::~Scene_Util_Effect_Card() {
    *m_pAlive = false;
    delete[] m_pCard_View;
    // Gives back the references taken in init; an entry is null if init did not get that far.
    for (engine::Texture* t : m_pLid_Texture) {
        if (t != nullptr) t->release();
    }
}

bool Scene_Util_Effect_Card::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::instance().getWinSize();
    m_fScale_X = win.width / 480.0f;
    m_fScale_Y = win.height / 800.0f;
    // Input stays off while the overlay is hidden; Start_Look turns it on and Close turns it off
    // again.
    setTouchEnabled(false);
    setKeypadEnabled(false);

    // Retained for the life of the overlay, so the lid sheets stay loaded between openings.
    for (int i = 0; i < 2; ++i) {
        m_pLid_Texture[i] = engine::TextureCache::instance().addImage(kLid_Sheet[i]);
        m_pLid_Texture[i]->retain();
    }

    // The dimmer and the effect node share z 100, so only the order of adding them can put the
    // pack above the dimmer.
    m_pDim = Screen_Place::Dimmer(this, 100);
    m_pEffect_Node = engine::Node::create();
    m_pEffect_Node->setVisible(false);
    addChild(m_pEffect_Node, 100);

    // One set of views serves all openings; it is owned here and deleted by the destructor.
    m_pCard_View = new GAME_INFO_CHAR[CARD_MAX];

    // These sprites are made once and reused, so each step that moves, grows or fades one must be
    // undone before the next opening. The pack itself is built anew by Rebuild_Pack instead.
    auto make = [this, &win](const char* picture, const engine::Rect& rect, float fx, float fy, bool visible) {
        engine::Sprite* s = engine::Sprite::create(picture, rect);
        s->setScaleX(m_fScale_X);
        s->setScaleY(m_fScale_Y);
        s->setPosition(win.width * fx, win.height * fy);
        s->setVisible(visible);
        m_pEffect_Node->addChild(s, 10);
        return s;
    };
    for (engine::Sprite*& back : m_pCard_Back) {
        back = make("Eff_aCard(132x177).png", engine::Rect(0, 0, 132, 177), 0.5f, 0.53f, false);
    }
    m_pIn_Card = make("Eff_inCard(148x191).png", engine::Rect(0, 0, 148, 191), 0.5f, 0.53f, false);
    m_pPack_Tap = make("Eff_PackTap(154x78).png", engine::Rect(0, 0, 154, 78), 0.78f, 0.66f, false);
    // Visible from the start, though inside a hidden node: ccTouchesBegan accepts a tap only while
    // this text shows.
    m_pTouch_Text = make("Eff_txtPleasetouch(271x35).png", engine::Rect(0, 0, 271, 35), 0.5f, 0.3f, true);

    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    const char* const picture = "Btn_Etc(113x51).png";
    engine::MenuItem* info = build.Button(picture, engine::Rect(113, 357, 113, 51), engine::Point(0.2f, 0.3f), this,
                                          &Scene_Util_Effect_Card::Callback_Card_Result_Card_Info);
    engine::MenuItem* close = build.Button(picture, engine::Rect(0, 204, 113, 51), engine::Point(0.5f, 0.3f), this,
                                           &Scene_Util_Effect_Card::Callback_Card_Result_Card_Close);
    engine::MenuItem* bag = build.Button(picture, engine::Rect(226, 408, 113, 51), engine::Point(0.8f, 0.3f), this,
                                         &Scene_Util_Effect_Card::Callback_Card_Result_Card_Buy);
    m_pMenu = build.Menu(m_pEffect_Node, 10, {info, close, bag});
    if (m_pMenu == nullptr) return false;
    m_pMenu->setVisible(false);
    m_pMenu->setEnabled(false);

    schedule(&Scene_Util_Effect_Card::updateTime_Process);
    return true;
}

void Scene_Util_Effect_Card::Effect(Scene_Base* owner, int rebuild, int kind, const int* ids, int count) {
    if (On_GL_Thread()) {
        Start_Effect(owner, rebuild, kind, ids, count);
        return;
    }
    // A reply thread: copy the ids and do the rest on the GL thread, if the
    // overlay is still there then.
    int copy[CARD_MAX] = {-1, -1, -1, -1, -1};
    // The caller's array may be gone when the posted step runs, so the lambda carries a copy by
    // value. A null array counts as no ids, ids past the fifth are dropped, and unused places stay
    // -1.
    const int n = ids == nullptr ? 0 : std::clamp(count, 0, static_cast<int>(CARD_MAX));
    std::copy(ids, ids + n, copy);
    std::shared_ptr<bool> alive = m_pAlive;
    Run_On_GL_Thread([this, alive, owner, rebuild, kind, copy, n]() {
        if (*alive) Start_Effect(owner, rebuild, kind, copy, n);
    });
}

// All kinds share the same package, body and strip sheets; only the cell corners, the lid sheet
// and the card count differ.
Scene_Util_Effect_Card::Pack_Look Scene_Util_Effect_Card::Kind_Look(int kind) {
    const Pack_Look_Row& row = kPack[(kind >= 0 && kind < KIND_COUNT) ? kind : 0];
    Pack_Look look;
    look.m_Cards = row.cards;
    look.m_Package_Sheet = "Eff_Package(175x252).png";
    look.m_Package = engine::Point(row.package_x, row.package_y);
    look.m_Body_Sheet = "Eff_PackDn(175x220).png";
    look.m_Body = engine::Point(row.bottom_x, row.bottom_y);
    look.m_Lid_Sheet = kLid_Sheet[row.lid];
    look.m_Strip_Sheet = "Eff_PackTap(154x78).png";
    look.m_Strip = engine::Point(row.strip_x, 0);
    return look;
}

// The test for a running opening is made here and in the other Effect, because Start_Look itself
// overwrites the state without asking.
void Scene_Util_Effect_Card::Start_Effect(Scene_Base* owner, int rebuild, int kind, const int* ids, int count) {
    if (Get_Visible()) return;  // the opening that runs completes first
    if (kind < 0 || kind >= KIND_COUNT) {
        QV_LOGE(kTag, "pack kind %d refused", kind);
        return;
    }
    Start_Look(owner, rebuild, Kind_Look(kind), ids, count);
    m_Pack_Kind = kind;
}

void Scene_Util_Effect_Card::Effect(Scene_Base* owner, int rebuild, const Pack_Look& look, const int* ids, int count) {
    if (Get_Visible()) return;
    Start_Look(owner, rebuild, look, ids, count);
    // -1 tells that the look came from the caller and not from the kind table.
    m_Pack_Kind = -1;
}

void Scene_Util_Effect_Card::Start_Look(Scene_Base* owner, int rebuild, const Pack_Look& look, const int* ids,
                                        int count) {
    const int n = ids == nullptr ? 0 : std::clamp(count, 0, static_cast<int>(CARD_MAX));
    // A mismatch is only logged, since the look decides how many cards are dealt. A five-card look
    // with three ids still deals five backs, and places 3 and 4 then show no card.
    if (n != look.m_Cards) {
        QV_LOGW(kTag, "pack of %d cards with %d card ids", look.m_Cards, count);
    }
    m_pOwner = owner;
    m_Rebuild = rebuild;
    m_Look = look;
    // Kept within 1 to 5 because Card_Count bounds loops over the card views.
    m_Look.m_Cards = std::clamp(look.m_Cards, 1, static_cast<int>(CARD_MAX));
    // All five places are written, so no id of an earlier opening can remain.
    for (int i = 0; i < CARD_MAX; ++i) {
        int id = i < n ? ids[i] : -1;
        if (i < n && (id < 0 || id >= g_Info.m_CHAR_INFO_Count)) {
            // An id outside the card table shows an empty place, never another card.
            QV_LOGW(kTag, "card id %d outside the table of %d: not shown", id, g_Info.m_CHAR_INFO_Count);
            id = -1;
        }
        m_Card_ID[i] = id;
    }
    // From here Get_Visible is true and further Effect calls are ignored until Close.
    m_pDim->setVisible(true);
    m_pEffect_Node->setVisible(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

// The null test covers an overlay whose init has not run yet.
bool Scene_Util_Effect_Card::Get_Visible() const { return m_pDim != nullptr && m_pDim->isVisible(); }

void Scene_Util_Effect_Card::Self_Clean() {
    if (m_pOwner != nullptr) m_pOwner->Self_Clean();
}

int Scene_Util_Effect_Card::Card_Count() const { return m_Look.m_Cards; }

void Scene_Util_Effect_Card::updateTime_Process(float dt) {
    (void)dt;
    // The flag is cleared before building, so one request builds one pack. Until then
    // ccTouchesBegan refuses taps, which would otherwise act on the sprites of the last opening.
    if (m_Rebuild == 1) {
        m_Rebuild = 0;
        Rebuild_Pack();
    }
}

// The last opening left the lid faded out and the body moved down and faded, so new sprites are
// made rather than each property reset. An empty package sheet means no look has been set yet.
void Scene_Util_Effect_Card::Rebuild_Pack() {
    if (m_Look.m_Package_Sheet.empty()) return;
    const Pack_Look& look = m_Look;
    const engine::Size win = engine::Director::instance().getWinSize();
    for (engine::Sprite** s : {&m_pPackage, &m_pPack_Lid, &m_pPack_Bottom}) {
        if (*s != nullptr) m_pEffect_Node->removeChild(*s, true);
        *s = nullptr;
    }
    auto place = [this](engine::Sprite* s, float x, float y, bool visible) {
        s->setScaleX(m_fScale_X);
        s->setScaleY(m_fScale_Y);
        s->setPosition(x, y);
        s->setVisible(visible);
        m_pEffect_Node->addChild(s, 100);
        return s;
    };
    // Only the closed package shows at first; body and lid wait hidden in the same spot for the
    // tap. At design size the package covers 274 to 526 in height and the body 275.6 to 495.6, so
    // their lower edges nearly meet when one replaces the other.
    m_pPackage = place(engine::Sprite::create(look.m_Package_Sheet,
                                              engine::Rect(look.m_Package.x, look.m_Package.y, 175, 252)),
                       win.width * 0.5f, win.height * 0.5f, true);
    m_pPack_Bottom =
        place(engine::Sprite::create(look.m_Body_Sheet, engine::Rect(look.m_Body.x, look.m_Body.y, 175, 220)),
              win.width * 0.5f, win.height * 0.482f, false);
    m_pPack_Lid = place(engine::Sprite::createWithTexture(engine::TextureCache::instance().addImage(look.m_Lid_Sheet),
                                                          engine::Rect(0, 0, 225, 78)),
                        win.width * 0.55f, win.height * 0.66f, false);
}

void Scene_Util_Effect_Card::ccTouchesBegan(const engine::TouchSet& touches) {
    (void)touches;
    // A tap counts once per opening: it hides the touch text below, and only Close shows that
    // again. Later taps, during the animation or on the finished cards, end here.
    if (!m_pEffect_Node->isVisible() || !m_pTouch_Text->isVisible() || m_Rebuild != 0) return;
    if (m_pPackage == nullptr || m_pPack_Lid == nullptr || m_pPack_Bottom == nullptr || m_pIn_Card == nullptr) return;

    m_pPackage->setVisible(false);
    m_pPack_Lid->setVisible(true);
    m_pPack_Bottom->setVisible(true);
    m_pIn_Card->setVisible(true);
    // A one-card opening leaves this sprite grown and faded out, so opacity and scale are set
    // back.
    m_pIn_Card->setOpacity(255);
    m_pIn_Card->setScaleX(m_fScale_X);
    m_pIn_Card->setScaleY(m_fScale_Y);
    m_pTouch_Text->setVisible(false);

    engine::Texture* sheet = engine::TextureCache::instance().addImage(m_Look.m_Lid_Sheet);
    engine::Animation* tear = engine::Animation::create();
    // The eight frames lie in two columns and four rows: frame 5 is column 1, row 2, at (225,
    // 156). At 0.1 seconds each the tear lasts 0.8 seconds.
    for (int i = 0; i < 8; ++i) {
        tear->addSpriteFrameWithTexture(sheet, engine::Rect(225.0f * (i % 2), 78.0f * (i / 2), 225, 78));
    }
    tear->setDelayPerUnit(0.1f);
    m_pPack_Lid->runAction(engine::Sequence::create(
        {engine::Animate::create(tear), engine::FadeOut::create(0.01f),
         engine::CallFunc::create(this, &Scene_Util_Effect_Card::Callback_Card_Result_Head_End)}));
    Play("SOUND_cardpack_open.wav");
}

void Scene_Util_Effect_Card::Callback_Card_Result_Head_End() {
    const engine::Size win = engine::Director::instance().getWinSize();
    // The sprite was made in init with a fixed sheet and cell, so the look of this pack is applied
    // now. Its position is set again because the jump below moves it.
    m_pPack_Tap->setTexture(engine::TextureCache::instance().addImage(m_Look.m_Strip_Sheet));
    m_pPack_Tap->setTextureRect(engine::Rect(m_Look.m_Strip.x, m_Look.m_Strip.y, 154, 78));
    m_pPack_Tap->setPosition(win.width * 0.78f, win.height * 0.66f);
    m_pPack_Tap->setOpacity(255);  // the last opening faded it out
    m_pPack_Tap->setVisible(true);
    m_pPack_Tap->runAction(engine::Spawn::create(
        {engine::JumpBy::create(0.3f, engine::Point(0.05f * win.width, -0.05f * win.height), 20 * m_fScale_Y, 1),
         engine::FadeOut::create(0.3f)}));
    m_pPack_Bottom->runAction(engine::Spawn::create(
        {engine::MoveTo::create(0.5f, engine::Point(win.width * 0.5f, win.height * 0.2f)), engine::FadeOut::create(0.5f)}));
    // The wait of 0.6 seconds outlasts the strip's 0.3 and the body's 0.5, so the wrapping is gone
    // before the cards appear.
    m_pEffect_Node->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.6f),
         engine::CallFunc::create(this, &Scene_Util_Effect_Card::Callback_Card_Result_Body_End)}));
}

// Takes window pixels. A place with id -1 gets no view, so callers need not check the id
// themselves.
void Scene_Util_Effect_Card::Build_View(int i, float x, float y) {
    if (m_Card_ID[i] < 0) return;
    m_pCard_View[i].Init_GAME_INFO_CHAR(m_pEffect_Node, 9, 0, m_Card_ID[i], 0, 0.66f, GAME_INFO_CHAR::TYPE_FLIP);
    m_pCard_View[i].Set_Position(x, y, 0);
}

void Scene_Util_Effect_Card::Callback_Card_Result_Body_End() {
    const engine::Size win = engine::Director::instance().getWinSize();
    m_pPack_Tap->setVisible(false);
    // Views still holding a card are reset before new cards are built into them.
    for (int i = 0; i < CARD_MAX; ++i) {
        if (m_pCard_View[i].Has_Card()) m_pCard_View[i].Set_Reset();
    }
    // One card needs no deal: it appears where the glowing card already stands, while that grows
    // and fades. Any other count deals to all five places.
    if (Card_Count() == 1) {
        m_pIn_Card->runAction(engine::Spawn::create(
            {engine::ScaleTo::create(0.3f, 1.2f * m_fScale_X, 1.2f * m_fScale_Y), engine::FadeOut::create(0.3f)}));
        Build_View(0, win.width * 0.5f, win.height * 0.53f);
        Play("SOUND_card_result.wav");
        m_pEffect_Node->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.4f),
             engine::CallFunc::create(this, &Scene_Util_Effect_Card::Callback_Card_Result_Card_Display_End)}));
        return;
    }
    using Callback = void (Scene_Util_Effect_Card::*)();
    // The callbacks take no argument, so each place needs its own function to tell Land_Card which
    // card arrived.
    const Callback landed[CARD_MAX] = {
        &Scene_Util_Effect_Card::Callback_Card_Result_Card_Move_0_End,
        &Scene_Util_Effect_Card::Callback_Card_Result_Card_Move_1_End,
        &Scene_Util_Effect_Card::Callback_Card_Result_Card_Move_2_End,
        &Scene_Util_Effect_Card::Callback_Card_Result_Card_Move_3_End,
        &Scene_Util_Effect_Card::Callback_Card_Result_Card_Move_4_End};
    for (int i = 0; i < CARD_MAX; ++i) {
        engine::Sprite* back = m_pCard_Back[i];
        back->setPosition(win.width * 0.5f, win.height * 0.53f);
        back->setScaleX(m_fScale_X);  // the last opening left it grown
        back->setScaleY(m_fScale_Y);
        back->setOpacity(255);
        back->setVisible(true);
        const Callback start = i == CARD_MAX - 1 ? &Scene_Util_Effect_Card::Callback_Card_Result_Card_Move_4_Start
                                                 : &Scene_Util_Effect_Card::Callback_Card_Result_Card_Move_Start;
        // Card i leaves after 0.2 i seconds and flies for 0.1, so each lands before the next one
        // leaves: card 1 at 0.3 seconds, card 4 at 0.9.
        back->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.2f * i), engine::CallFunc::create(this, start),
             engine::MoveTo::create(0.1f, engine::Point(win.width * kSlot[i].x, win.height * kSlot[i].y)),
             engine::CallFunc::create(this, landed[i])}));
    }
}

void Scene_Util_Effect_Card::Callback_Card_Result_Card_Move_Start() { Play("SOUND_card_move.wav"); }

void Scene_Util_Effect_Card::Callback_Card_Result_Card_Move_4_Start() {
    Callback_Card_Result_Card_Move_Start();
    // The last card has just left the middle, so the sprite the cards came from goes too.
    m_pIn_Card->setVisible(false);
}

void Scene_Util_Effect_Card::Callback_Card_Result_Card_Move_0_End() { Land_Card(0); }
void Scene_Util_Effect_Card::Callback_Card_Result_Card_Move_1_End() { Land_Card(1); }
void Scene_Util_Effect_Card::Callback_Card_Result_Card_Move_2_End() { Land_Card(2); }
void Scene_Util_Effect_Card::Callback_Card_Result_Card_Move_3_End() { Land_Card(3); }
void Scene_Util_Effect_Card::Callback_Card_Result_Card_Move_4_End() { Land_Card(4); }

// The back swells and fades out at the place where the real card is built. Card 4 lands last, so
// it alone starts the wait for the buttons, which outlasts its 0.3 second fade.
void Scene_Util_Effect_Card::Land_Card(int i) {
    const engine::Size win = engine::Director::instance().getWinSize();
    m_pCard_Back[i]->runAction(engine::Spawn::create(
        {engine::ScaleTo::create(0.3f, 1.2f * m_fScale_X, 1.2f * m_fScale_Y), engine::FadeOut::create(0.3f)}));
    Build_View(i, win.width * kSlot[i].x, win.height * kSlot[i].y);
    Play("SOUND_card_result.wav");
    if (i == CARD_MAX - 1) {
        m_pEffect_Node->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.4f),
             engine::CallFunc::create(this, &Scene_Util_Effect_Card::Callback_Card_Result_Card_Display_End)}));
    }
}

// Close stops no running action, so the buttons stay off until the last sequence has ended;
// closing earlier would let a late callback change the hidden overlay.
void Scene_Util_Effect_Card::Callback_Card_Result_Card_Display_End() {
    m_pMenu->setVisible(true);
    m_pMenu->setEnabled(true);
}

void Scene_Util_Effect_Card::Callback_Card_Result_Card_Info(engine::Ref* sender) {
    (void)sender;
    for (int i = 0; i < Card_Count(); ++i) {
        // A place whose id was refused has no card to turn over.
        if (m_pCard_View[i].Has_Card()) m_pCard_View[i].Set_Evert();
    }
    Play("SOUND_card_flip.wav");
}

void Scene_Util_Effect_Card::Callback_Card_Result_Card_Close(engine::Ref* sender) {
    (void)sender;
    // Ends the opening for Get_Visible, so an owner that polls it sees the change and a new Effect
    // is accepted.
    m_pDim->setVisible(false);
    m_pEffect_Node->setVisible(false);
    // Shown again so that the next pack can be tapped open.
    m_pTouch_Text->setVisible(true);
    m_pMenu->setVisible(false);
    m_pMenu->setEnabled(false);
    m_pIn_Card->setVisible(false);
    for (engine::Sprite* back : m_pCard_Back) {
        // Position and scale of the backs are left as they are; Callback_Card_Result_Body_End sets
        // them before the next deal.
        back->setVisible(false);
        back->setOpacity(255);
    }
    for (int i = 0; i < CARD_MAX; ++i) {
        if (m_pCard_View[i].Has_Card()) m_pCard_View[i].Set_Reset();
    }
    setTouchEnabled(false);
    setKeypadEnabled(false);
}

void Scene_Util_Effect_Card::Callback_Card_Result_Card_Buy(engine::Ref* sender) {
    (void)sender;
    Leave_For_Card_Bag(true);
}

// The back key works from the moment the overlay shows, even in mid-animation, and unlike the bag
// button it plays no click.
void Scene_Util_Effect_Card::keyBackClicked() { Leave_For_Card_Bag(false); }

void Scene_Util_Effect_Card::Leave_For_Card_Bag(bool click) {
    // The owner cleans up first, while its scene is still the current one.
    Self_Clean();
    if (click) Play("SOUND_UI_Click.wav");
    engine::Scene* scene = engine::Scene::create();
    // The card bag (scene id 7), without moving its back target.
    if (Scene_Base* bag = Info::Make_Screen(7)) scene->addChild(bag);
    engine::Director::instance().replaceScene(scene);
}
