/*
 * Supplies the village's layout numbers, figure and roulette to Scene_Love_Place, which owns the
 * flow and calls the overrides here. The base init builds the figure and the bonus content, so
 * those sprites exist before a reaction or a reveal uses them. A reaction runs as one action
 * sequence whose last step, Love_Motion_End, gives control back to the base. The two flashes are
 * shown when a reveal ends and must be hidden again before the next draw.
 */
#include "Scene_Fern_Village.h"

#include "Card_Bag_Layout.h"
#include "Info.h"
#include "Random_Draw.h"
#include "engine/BlendFunc.h"
#include "engine/CallFunc.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Repeat.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

using card_bag::Cell;
using card_bag::Etc_Button;

namespace {

// The values are matched to the fields of Look by position, so a field added or moved there shifts
// everything after it here. The table is static and outlives each scene built from it.
const Scene_Love_Place::Look kVillage_Look = {
    Love_Rules::PLACE_VILLAGE,
    14,
    249.f,
    0.f,
    38.f,
    36.f,
    90.f,
    5,
    {{0, 248}, {0, 248}, {81, 248}},
    1,
    9,
    10,
    10,
    100,
    10.f,
    12,
    {0.565f, 0.565f, 0.52f, 0.52f, 0.53f},
    {{170, 126}, {170, 0}, {0, 126}},
    "Tuto_Town(480x800).png",
    4,
    "UI_Town_Icon_heart(42x42).png",
    {0, 0, 42, 42},
};

// Top left corners of the 256-point pose cells, indexed by action: action 3 takes the cell at
// (256, 256).
const float kPose[Love_Rules::kActions][2] = {{0, 0}, {256, 0}, {0, 256}, {256, 256}, {0, 512}};

}  // namespace

Scene_Fern_Village* Scene_Fern_Village::create() { return engine::createObject<Scene_Fern_Village>(); }

engine::Scene* Scene_Fern_Village::scene() {
    engine::Scene* s = engine::Scene::create();
    if (Scene_Fern_Village* village = create()) s->addChild(village);
    return s;
}

Scene_Fern_Village::Scene_Fern_Village() : Scene_Love_Place(kVillage_Look) {}

// The cast must name Scene_Love_Place, the type Start_Request turned into the void pointer, and
// not this class.
void* Scene_Fern_Village::do_Socket_Scene_Love_Talk2(void* arg) {
    Thread_Talk(static_cast<Scene_Love_Place*>(arg));
    return nullptr;
}

void* Scene_Fern_Village::do_Socket_Scene_Love_Bonus2(void* arg) {
    Thread_Bonus(static_cast<Scene_Love_Place*>(arg));
    return nullptr;
}

// Two cells to a row, counted from 1: prize 7 gives (0, 150) and prize 10 gives (100, 200). A k of
// 0 would land outside the picture, so callers keep to the range.
engine::Rect Scene_Fern_Village::Prize_Cell(int k) {
    const int i = k - 1;
    return engine::Rect(100.f * static_cast<float>(i % 2), 50.f * static_cast<float>(i / 2), 100, 50);
}

// ===========================================================================
// the NPC
// ===========================================================================

void Scene_Fern_Village::Build_Reaction() {
    // Loaded ahead, so the first flying heart finds its frames in the cache.
    engine::TextureCache::instance().addImage("heartAni(64x64).png");
    m_pNpc = Scaled(Cell("UI_Town_Npc(256x256).png", 0, 0, 256, 256), 0.5f, 0.55f);
    // Anchored at the bottom middle, the figure keeps its feet in place while Play_Reaction scales
    // it.
    m_pNpc->setAnchorPoint(engine::Point(0.5f, 0.f));
    // Seen only during a reaction.
    m_pNpc->setOpacity(0);
    addChild(m_pNpc, 0);
}

// Shows the pose for 0.1 s of fading in and three pulses of 0.9 s, so Love_Motion_End comes about
// 2.8 s after the start. The action buttons stay off until then.
void Scene_Fern_Village::Play_Reaction(int action) {
    m_pNpc->setTextureRect(engine::Rect(kPose[action][0], kPose[action][1], 256, 256));
    // A fade-out left from the last reaction would otherwise work against the new fade-in.
    m_pNpc->stopAllActions();
    m_pNpc->setOpacity(0);
    m_pNpc->runAction(engine::Sequence::create(
        {engine::FadeIn::create(0.1f),
         engine::Repeat::create(
             engine::Sequence::create({engine::ScaleTo::create(0.5f, 1.01f * m_fScale_X, 1.01f * m_fScale_Y),
                                       engine::ScaleTo::create(0.4f, 0.99f * m_fScale_X, 0.99f * m_fScale_Y)}),
             3),
         engine::CallFunc::create(this, &Scene_Fern_Village::Love_Motion_End)}));
}

void Scene_Fern_Village::Love_Motion_End() {
    m_pNpc->runAction(engine::FadeOut::create(0.1f));
    Scene_Love_Place::Love_Motion_End();
}

// ===========================================================================
// the roulette
// ===========================================================================

void Scene_Fern_Village::Build_Bonus_Content() {
    m_pBonus_Layer->addChild(Scaled(Cell("UI_Town_Bg_Bonus(146x175).png", 0, 0, 146, 175), 0.5f, 0.6f), 1);
    const char* flashes[2] = {"Eff_Flash_01(512x512).png", "Eff_Flash_02(512x512).png"};
    for (int i = 0; i < 2; ++i) {
        m_pFlash[i] = Scaled(Cell(flashes[i], 0, 0, 512, 512), 0.51f, 0.625f);
        // Both factors are one, so the flashes add light to what lies below and their black parts
        // vanish.
        m_pFlash[i]->setBlendFunc(engine::BlendFunc{engine::BLEND_ONE, engine::BLEND_ONE});
        m_pFlash[i]->setVisible(false);
        m_pBonus_Layer->addChild(m_pFlash[i], 2 + i);
    }
    // The prize is at z 4, above both flashes at 2 and 3.
    m_pPrize = Scaled(Cell("UI_Town_Bonus_No(100x50).png", 0, 0, 100, 50), 0.51f, 0.625f);
    m_pBonus_Layer->addChild(m_pPrize, 4);
}

void Scene_Fern_Village::Result_Items(std::vector<engine::MenuItem*>& items) {
    items.push_back(Etc_Button(0, 255, [this](engine::Ref* s) { Callback_ReLove(s); }));
    items.push_back(Etc_Button(226, 255, [this](engine::Ref* s) { Callback_Game(s); }));
}

void Scene_Fern_Village::Hide_Flashes() {
    for (engine::Sprite* f : m_pFlash) f->setVisible(false);
}

// The flashes of the last reveal go before the request, so the new roulette starts without them.
void Scene_Fern_Village::Callback_Heart_Bonus(engine::Ref* sender) {
    Hide_Flashes();
    Scene_Love_Place::Callback_Heart_Bonus(sender);
}

void Scene_Fern_Village::Callback_ReLove(engine::Ref* sender) {
    Scene_Love_Place::Callback_ReLove(sender);
    Hide_Flashes();
}

int Scene_Fern_Village::Reveal_Start() {
    // From 1 to 9; the drawn prize may be any of the ten.
    return static_cast<int>(QV_lrand48() % 9) + 1;
}

void Scene_Fern_Village::Reveal_Frame(int frame) {
    m_pPrize->setTextureRect(Prize_Cell(frame));
    Play("SOUND_town_roulette.wav");
}

void Scene_Fern_Village::Reveal_End(int bonus) {
    // A number outside 1 to 10 leaves the last roulette frame standing.
    if (bonus >= 1 && bonus <= 10) m_pPrize->setTextureRect(Prize_Cell(bonus));
    const float turn[2] = {180.f, -180.f};
    for (int i = 0; i < 2; ++i) {
        // Hiding a flash does not stop its endless turn, so without this a second reveal would add
        // another rotation on top.
        m_pFlash[i]->stopAllActions();
        m_pFlash[i]->setVisible(true);
        m_pFlash[i]->setColor(engine::Color3B(255, 255, 255));
        m_pFlash[i]->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.7f, turn[i])));
    }
    Play("SOUND_town_roulette.wav");
    Play("SOUND_flash.wav");
}

// Only this kind stays on the screen with a new love value, so the bubble picks its line again.
void Scene_Fern_Village::After_Bonus(int kind) {
    if (kind == Love_Rules::KIND_RELOVE) Make_Talk();
}

// ===========================================================================
// the ways out
// ===========================================================================

void Scene_Fern_Village::Leave_By_Close() { Leave_For_Select_By_Id(); }

void Scene_Fern_Village::Leave_By_Back_Key() {
    // Back where the village was entered from: the game selection, or the shop.
    Self_Clean();
    Play("SOUND_UI_Click.wav");
    Info::Back_Scene(14);
}
