/*
 * Runs one moving object of mini-game 3, a honey or a bee with a looping picture and, on honey, an
 * optional item sprite. Init_Game_03_Object() makes the sprites and Set_Move_To() then starts
 * their journey. Arrival and Disapear() both only clear m_bLive; the sprites stay on the layer
 * until the destructor removes them. Change_Honey() turns the object into honey of the given stage
 * while it keeps moving.
 */
#include "Game_03_Object.h"

#include "Info.h"
#include "Scene_Game_Base.h"
#include "Util_Star_Burst.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/CallFunc.h"
#include "engine/Director.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace {
const char* const kHoney[4] = {"MG_04_Honey(106x106).png", "MG_04_Honey_02(106x106).png",
                               "MG_04_Honey_03(106x106).png", "MG_04_Honey_04(106x106).png"};
const int kGameId = 3;

// Keeps the stage usable as an index into four entries: -1 becomes 0 and 7 becomes 3.
int Clamp_Stage(int stage) { return stage < 0 ? 0 : stage > 3 ? 3 : stage; }

// Each cell shows for 0.1 s, so the bee's two cells loop in 0.2 s and the honey's eight in 0.8 s.
// The tag lets Change_Honey() stop this loop alone.
engine::RepeatForever* Loop(engine::Texture* texture, const engine::Rect* cells, int count, int tag) {
    engine::Animation* animation = engine::Animation::create();
    for (int i = 0; i < count; ++i) animation->addSpriteFrameWithTexture(texture, cells[i]);
    animation->setDelayPerUnit(0.1f);
    engine::RepeatForever* loop = engine::RepeatForever::create(engine::Animate::create(animation));
    loop->setTag(tag);
    return loop;
}
}  // namespace

// The sprite's move ends in a callback to this object, so the sprite must not go on running after
// the object is gone.
Game_03_Object::~Game_03_Object() {
    if (m_pItem) m_pItem->removeFromParent();
    if (m_pSprite) m_pSprite->removeFromParent();
}

// Without a parameter row the honey is worth 0 points.
int Game_03_Object::Changed_Honey_Points(int stage) {
    const MG_PARAM* row = Scene_Game_Base::Param_Row(kGameId);
    return row ? row->m_Value[Clamp_Stage(stage)] : 0;
}

void Game_03_Object::Star_Burst(engine::Node* layer, const engine::Point& at) { Util_Star_Burst(layer, at); }

void Game_03_Object::Init_Game_03_Object(engine::Node* layer, int type, int points, bool withItem, int stage) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    for (int i = 0; i < 4; ++i) m_pHoney_Texture[i] = cache.addImage(kHoney[i]);
    m_pBee_Texture = cache.addImage("MG_04_Bee(51x80).png");
    m_pItem_Texture = cache.addImage("MG_04_Item_01(64x70).png");
    m_pLayer = layer;
    // Any type other than the bee counts as honey.
    m_Type = type == TYPE_BEE ? TYPE_BEE : TYPE_HONEY;
    m_Point = points;
    const engine::Size& win = engine::Director::instance().getWinSize();
    // 80 percent of the 480 x 800 layout, separate per axis: a window 720 wide gives 0.8 * 1.5 =
    // 1.2.
    const float sx = 0.8f * win.width / 480.f, sy = 0.8f * win.height / 800.f;

    if (m_Type == TYPE_HONEY) {
        m_pSprite = engine::Sprite::createWithTexture(m_pHoney_Texture[Clamp_Stage(stage)], engine::Rect(0, 0, 106, 106));
        m_pSprite->setAnchorPoint(engine::Point(0.5f, 0.5f));
        // Needs m_pSprite to be set already, as the animation is started on it without a check.
        Run_Honey_Animation(stage);
        layer->addChild(m_pSprite, 0);
    } else {
        const engine::Rect cells[2] = {engine::Rect(0, 0, 51, 80), engine::Rect(51, 0, 51, 80)};
        m_pSprite = engine::Sprite::createWithTexture(m_pBee_Texture, cells[0]);
        m_pSprite->setAnchorPoint(engine::Point(0.5f, 0.f));
        m_pSprite->runAction(Loop(m_pBee_Texture, cells, 2, TAG_BEE_ANI));
        // Layer order: honey at 0, bees above it at 1, items on top at 2.
        layer->addChild(m_pSprite, 1);
    }
    m_pSprite->setScaleX(sx);
    m_pSprite->setScaleY(sy);

    m_pItem = nullptr;
    // A bee gets no item, even when one is asked for.
    if (withItem && m_Type == TYPE_HONEY) {
        engine::Rect cells[4];
        for (int i = 0; i < 4; ++i) cells[i] = engine::Rect(64.f * i, 0, 64, 70);
        m_pItem = engine::Sprite::create("MG_01_Item_01(64x70).png");
        m_pItem->setAnchorPoint(engine::Point(0.5f, 0.f));
        m_pItem->setScaleX(sx);
        m_pItem->setScaleY(sy);
        m_pItem->runAction(Loop(m_pItem_Texture, cells, 4, 0));
        layer->addChild(m_pItem, 2);
    }
    m_bLive = true;
}

void Game_03_Object::Run_Honey_Animation(int stage) {
    engine::Rect cells[8];
    // Four columns by two rows: cell 5 is at (106, 106).
    for (int i = 0; i < 8; ++i) cells[i] = engine::Rect(106.f * (i % 4), 106.f * (i / 4), 106, 106);
    m_pSprite->runAction(Loop(m_pHoney_Texture[Clamp_Stage(stage)], cells, 8, TAG_HONEY_ANI));
}

void Game_03_Object::Set_Move_To(float duration, const engine::Point& from, const engine::Point& to) {
    if (!m_pSprite) return;
    m_pSprite->setPosition(from);
    // A bee is mirrored when it flies left, for example from x 400 to 100.
    if (m_Type == TYPE_BEE) m_pSprite->setFlipX(from.x > to.x);
    m_pSprite->runAction(engine::Sequence::create(
        {engine::MoveTo::create(duration, to), engine::CallFunc::create(this, &Game_03_Object::Callback_Delete)}));
    // The item has its own move of the same duration, so it stays with the honey; only the main
    // sprite's move reports the arrival.
    if (m_pItem) {
        m_pItem->setPosition(from);
        m_pItem->runAction(engine::MoveTo::create(duration, to));
    }
}

// Only the flag changes, as this is called from within the sprite's own running action.
void Game_03_Object::Callback_Delete() { m_bLive = false; }

void Game_03_Object::Change_Honey(int stage) {
    if (!m_pSprite || (m_Type != TYPE_HONEY && m_Type != TYPE_BEE)) return;
    // Stopped before m_Type changes, because the old type decides which tag is running; otherwise
    // two loops would set the picture by turns. The move has no such tag and goes on.
    m_pSprite->stopActionByTag(m_Type == TYPE_HONEY ? TAG_HONEY_ANI : TAG_BEE_ANI);
    m_Type = TYPE_HONEY;
    m_pSprite->setFlipX(false);
    // Replaces the points given at creation, also when the object was honey already.
    m_Point = Changed_Honey_Points(stage);
    Run_Honey_Animation(stage);
    Star_Burst(m_pLayer, m_pSprite->getPosition());
}

void Game_03_Object::Disapear() {
    // The burst needs the sprite's position, so it is skipped without a sprite; the flag is
    // cleared either way.
    if (m_pSprite) Star_Burst(m_pLayer, m_pSprite->getPosition());
    m_bLive = false;
}
