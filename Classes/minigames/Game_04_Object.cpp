/*
 * Carries one jumper from launch to finish: it builds the sprites, runs the jump, plays the
 * reaction to a hit and hides the result. Init_Game_04_Object has to come first, because
 * Set_Jump_To and Set_Hit use m_pSprite without a check. The jump, a monster's flight and the
 * hero's big picture each end in Callback_Delete, which clears m_bLive but keeps the sprites until
 * the object is initialised again or deleted.
 */
#include "Game_04_Object.h"

#include <vector>

#include "Random_Draw.h"
#include "Scene_Game_UI.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/JumpTo.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/RotateTo.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/TextureCache.h"

using namespace engine;

namespace {

const char* const kMonster_Picture[3] = {
    "MG_05_Mon_01(154x154).png",
    "MG_05_Mon_02(154x154).png",
    "MG_05_Mon_03(154x154).png",
};
const float kJumper_Scale = 0.6f;

// Positions and sizes are laid out for 480 x 800, so a window 720 wide gives a factor of 1.5.
float Scale_X() { return Director::instance().getWinSize().width / 480.f; }
float Scale_Y() { return Director::instance().getWinSize().height / 800.f; }

}  // namespace

Game_04_Object::~Game_04_Object() {
    Drop_Sprite(m_pItem);
    Drop_Sprite(m_pSprite);
}

// Takes the pointer by reference so that the member itself becomes null and a second call does
// nothing. The release balances the retain made at creation and comes after the calls that still
// need the sprite.
void Game_04_Object::Drop_Sprite(Sprite*& sprite) {
    if (!sprite) return;
    sprite->stopAllActions();
    sprite->removeFromParent();
    sprite->release();
    sprite = nullptr;
}

void Game_04_Object::Init_Game_04_Object(Node* layer, int type, int points, bool withItem, int stage) {
    m_pLayer = layer;
    m_Type = type;
    m_Point = points;
    m_bLive = true;
    m_bTouchable = true;
    m_bDown = false;
    // A reused object still holds its hidden sprites; overwriting the pointers would leave them on
    // the layer.
    Drop_Sprite(m_pItem);
    Drop_Sprite(m_pSprite);

    const float sx = Scale_X(), sy = Scale_Y();
    if (type == TYPE_HERO) {
        m_pSprite = Sprite::create("MG_05_QV_01(124x138).png", Rect(0, 0, 124, 138));
    } else {
        int pic = stage;
        // Stages 0-2 pick their picture directly; any other value draws 0-2, which also keeps the
        // array index in range.
        if (stage >= 3 || stage < 0) pic = static_cast<int>(QV_lrand48() % 3);
        m_pSprite = Sprite::create(kMonster_Picture[pic], Rect(0, 0, 154, 154));
    }
    m_pSprite->retain();
    m_pSprite->setScaleX(kJumper_Scale * sx);
    m_pSprite->setScaleY(kJumper_Scale * sy);
    layer->addChild(m_pSprite, 5);

    if (withItem && type == TYPE_MONSTER) {
        m_pItem_Texture = TextureCache::instance().addImage("MG_05_Item_01(64x70).png");
        m_pItem = Sprite::create("MG_01_Item_01(64x70).png", Rect(0, 0, 64, 70));
        m_pItem->retain();
        m_pItem->setScaleX(sx);
        m_pItem->setScaleY(sy);
        std::vector<SpriteFrame*> frames;
        for (int i = 0; i < 4; ++i)
            frames.push_back(SpriteFrame::createWithTexture(m_pItem_Texture, Rect(i * 64.f, 0, 64, 70)));
        m_pItem->runAction(RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, 0.1f))));
        layer->addChild(m_pItem, 5);
    }
}

void Game_04_Object::Set_Jump_To(float duration, const Point& start) {
    const float h = Director::instance().getWinSize().height;
    // The rise is 30 to 49 % of the window height, so 240 to 392 on a window 800 high.
    const float height = 0.3f * h + static_cast<float>(QV_lrand48() % 20) * 0.01f * h;
    m_pSprite->setPosition(start);
    m_pSprite->runAction(Sequence::create({JumpTo::create(duration, start, height, 1),
                                           CallFunc::create(this, &Game_04_Object::Callback_Delete)}));
    if (m_pItem) {
        // Same duration and height as the monster's jump, so the item stays 8 % of the window
        // height above it. It needs no callback, since the monster's hides both.
        const Point itemStart(start.x, start.y + 0.08f * h);
        m_pItem->setPosition(itemStart);
        m_pItem->runAction(JumpTo::create(duration, itemStart, height, 1));
    }
    SoundEngine::instance().playEffect("SOUND_jump.wav");
}

bool Game_04_Object::Set_Hit(Scene_Game_UI* frame) {
    m_bTouchable = false;
    // Also cancels the jump's closing Callback_Delete, which would otherwise hide the object in
    // the middle of its reaction.
    m_pSprite->stopAllActions();
    SoundEngine::instance().playEffect("SOUND_hit_ninja.wav");
    const Size win = Director::instance().getWinSize();
    const Point pos = m_pSprite->getPosition();

    if (m_Type == TYPE_MONSTER) {
        m_pSprite->setTextureRect(Rect(154, 0, 154, 154));
        Point to(pos.x, pos.y + win.height);
        // A draw of 0 flies up and left, 2 up and right, 1 straight up, a whole window height in 2
        // s with ten full turns.
        switch (QV_lrand48() % 3) {
        case 0:
            to.x -= win.width;
            m_pSprite->setFlipX(true);
            break;
        case 2:
            to.x += win.width;
            m_pSprite->setFlipX(false);
            break;
        default:
            break;
        }
        m_pSprite->runAction(Sequence::create({Spawn::create({MoveTo::create(2.f, to), RotateTo::create(2.f, 3600.f)}),
                                               CallFunc::create(this, &Game_04_Object::Callback_Delete)}));
    } else {
        if (frame->TZ_CHK_Miss()) {
            m_bDown = true;
            m_pSprite->setZOrder(50);
            const float sx = Scale_X(), sy = Scale_Y();
            Action* spin = m_pSprite->runAction(Sequence::create(
                {Spawn::create({RotateTo::create(0.3f, 1024.f), ScaleTo::create(0.3f, 4.f * sx, 4.f * sy),
                                MoveTo::create(0.3f, Point(win.width * 0.5f, win.height * 0.5f))}),
                 CallFunc::create(this, &Game_04_Object::Callback_QV)}));
            spin->setTag(TAG_HERO_SPIN);
        } else {
            Callback_Delete();
        }
        frame->Miss_Touch(0, 0);
    }

    if (!m_pItem) return false;
    // Dropping the item here also means that a further hit returns false.
    Drop_Sprite(m_pItem);
    return true;
}

void Game_04_Object::Callback_QV() {
    m_pSprite->stopAllActions();
    // The position must be read before the old sprite is dropped, as the big picture takes its
    // place.
    const Point pos = m_pSprite->getPosition();
    Drop_Sprite(m_pSprite);
    m_pSprite = Sprite::create("MG_05_QV_02(372x354).png", Rect(0, 0, 372, 354));
    m_pSprite->retain();
    m_pSprite->setScaleX(Scale_X());
    m_pSprite->setScaleY(Scale_Y());
    m_pSprite->setPosition(pos);
    m_pLayer->addChild(m_pSprite, 50);
    SoundEngine::instance().playEffect("SOUND_stuvk_QV.wav");
    m_pSprite->runAction(Sequence::create({DelayTime::create(1.f),
                                           CallFunc::create(this, &Game_04_Object::Callback_Delete)}));
}

void Game_04_Object::Callback_Delete() {
    if (m_pSprite) m_pSprite->setVisible(false);
    if (m_pItem) m_pItem->setVisible(false);
    m_bLive = false;
    m_bDown = false;
}
