/*
 * Keeps the column as a doubly linked list and places its sprites by a place index. Init() has to
 * run before the first Add_Last(), which needs the scale table and the bomb texture. While
 * g_Make_List is false, Add_Last() measures each place's height from the body before it; later
 * additions and the moves in Del_First() read the same tables. Del_First() unlinks the front
 * record and slides the others into the places ahead of them, while the departing sprites finish
 * their exit without a record.
 */
#include "Game_02_Target_list.h"

#include "Game_02_Target_Info.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MoveTo.h"
#include "engine/RemoveSelf.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

bool g_Make_List = false;

namespace {
const char* const kMarkers = "MG_03_Obj_04(104x94).png";
const char* const kBomb = "MG_03_Item_01(64x70).png";
const float kBodyW = 149.f, kBodyH = 206.f;
const float kMarkerW = 104.f, kMarkerH = 94.f;
}  // namespace

Game_02_Target_list::~Game_02_Target_list() { Clear(); }

void Game_02_Target_list::Clear() {
    // The next pointer is read before its record is freed. The measured heights and the z counter
    // are kept.
    while (m_pFirst) {
        Game_02_Target_Info* next = m_pFirst->m_pNext;
        delete m_pFirst;
        m_pFirst = next;
    }
    m_pLast = nullptr;
    m_Count = 0;
}

void Game_02_Target_list::Init(Scene_Game_Base* owner) {
    m_pOwner = owner;
    g_Make_List = false;
    // Each place is 0.05 smaller than the one before: place 0 has 1.0, place 4 has 0.8 and place 8
    // has 0.6.
    for (int i = 0; i < PLACES; ++i) m_fScale[i] = 1.0f - 0.05f * static_cast<float>(i);
    const engine::Size& win = engine::Director::instance().getWinSize();
    // Factors against a 480 x 800 layout, separate per axis: a window 720 wide gives 1.5 in x.
    m_fScale_X = win.width / 480.f;
    m_fScale_Y = win.height / 800.f;
    m_pBomb_Texture = engine::TextureCache::instance().addImage(kBomb);
}

// Cells lie on a grid of 149 x 206: kind 1 is at (596, 0) and, when missed, at (0, 206). A kind
// out of range takes the bonus row, so the table is not overrun.
engine::Rect Game_02_Target_list::Body_Rect(int kind, bool missed) {
    // {normal x, normal y, missed x, missed y} per kind; the bonus target has
    // no missed picture (it is right on either side).
    static const float cells[5][4] = {
        {0, 0, 149, 0}, {596, 0, 0, 206}, {149, 206, 298, 206}, {298, 0, 447, 0}, {447, 206, 447, 206}};
    if (kind < 0 || kind > KIND_BONUS) kind = KIND_BONUS;
    const float* c = cells[kind];
    return missed ? engine::Rect(c[2], c[3], kBodyW, kBodyH) : engine::Rect(c[0], c[1], kBodyW, kBodyH);
}

// The front picture is the cell to the right of the normal one: kind 3 is at (208, 94), and at
// (312, 94) in front.
engine::Rect Game_02_Target_list::Marker_Rect(int kind, bool front) {
    static const float rows[5][2] = {{0, 0}, {208, 0}, {0, 94}, {208, 94}, {0, 188}};
    if (kind < 0 || kind > KIND_BONUS) kind = KIND_BONUS;
    return engine::Rect(rows[kind][0] + (front ? kMarkerW : 0.f), rows[kind][1], kMarkerW, kMarkerH);
}

// Whether the front marker is shown depends on m_pFirst, so the target must already be linked at
// its final position.
void Game_02_Target_list::Show_Kind(Game_02_Target_Info* target, bool missed) const {
    if (!target) return;
    if (target->m_pBody) target->m_pBody->setTextureRect(Body_Rect(target->m_Kind, missed));
    if (target->m_pMarker) target->m_pMarker->setTextureRect(Marker_Rect(target->m_Kind, target == m_pFirst));
}

void Game_02_Target_list::Scale_Sprite(engine::Sprite* sprite, float scale) const {
    sprite->setScaleX(scale * m_fScale_X);
    sprite->setScaleY(scale * m_fScale_Y);
}

int Game_02_Target_list::Add_Last(Game_02_Target_Info* target, bool withBomb) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    // The place is the count before this target joins, capped at 8 so that further targets share
    // the last place and stay inside the tables.
    const int p = m_Count < PLACES ? m_Count : PLACES - 1;
    engine::Sprite* body = target->m_pBody;
    if (m_pLast) {
        target->m_fScale = m_fScale[p];
        if (!g_Make_List) {
            const engine::Rect back = m_pLast->m_pBody->boundingBox();
            // The box already includes the previous body's scale and position, so the first column
            // must be added front to back. With a lower edge at 100 and a height of 200, the next
            // body goes to 100 + 54 = 154.
            m_fBody_Y[p] = back.origin.y + 0.27f * back.size.height;
        }
        target->m_pPrev = m_pLast;
        m_pLast->m_pNext = target;
        m_pLast = target;
    } else {
        if (!g_Make_List) m_fBody_Y[0] = 0.13f * win.height;
        target->m_fScale = 1.f;
        m_pFirst = m_pLast = target;
    }
    target->m_pNext = nullptr;
    Scale_Sprite(body, target->m_fScale);
    body->setPosition(0.5f * win.width, m_fBody_Y[p]);
    if (!g_Make_List) {
        // Measured only after the body has been scaled and positioned, as the box depends on both.
        // A lower edge at 100 and a height of 200 put the marker at 280.
        const engine::Rect box = body->boundingBox();
        m_fMarker_Y[p] = box.origin.y + 0.9f * box.size.height;
        QV_LOGD("QV", "%d------------->%f\n", p, static_cast<double>(m_fMarker_Y[p]));
    }

    target->m_pMarker = engine::Sprite::create(kMarkers, Marker_Rect(target->m_Kind, p == 0));
    target->m_pMarker->setPosition(0.5f * win.width, m_fMarker_Y[p]);
    Scale_Sprite(target->m_pMarker, target->m_fScale);

    target->m_pBomb = nullptr;
    if (withBomb) {
        engine::Animation* frames = engine::Animation::create();
        // Four cells side by side, 0.1 s each, make a loop of 0.4 s.
        for (int i = 0; i < 4; ++i)
            frames->addSpriteFrameWithTexture(m_pBomb_Texture, engine::Rect(64.f * i, 0, 64, 70));
        frames->setDelayPerUnit(0.1f);
        target->m_pBomb = engine::Sprite::createWithTexture(m_pBomb_Texture, engine::Rect(0, 0, 64, 70));
        target->m_pBomb->setPosition(0.6f * win.width, 0.95f * m_fMarker_Y[p]);
        Scale_Sprite(target->m_pBomb, target->m_fScale);
        target->m_pBomb->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
    }

    ++m_Count;
    // The value before the decrement is returned: 1000, then 999, so each later target lies behind
    // the earlier ones.
    return m_Z_Order--;
}

// False means either an empty column or a front target without a bomb.
bool Game_02_Target_list::Del_First(bool toLeft) {
    Game_02_Target_Info* front = m_pFirst;
    if (!front) return false;
    const engine::Size& win = engine::Director::instance().getWinSize();

    // A sprite still sliding into its place would add that slide to the exit.
    auto leave = [](engine::Sprite* sprite, float x, float y) {
        if (!sprite) return;
        sprite->stopActionByTag(TAG_PLACE);
        // The sprite removes itself after the 0.25 s slide, which is why the record can be freed
        // below without waiting for it.
        sprite->runAction(engine::Sequence::create(
            {engine::MoveTo::create(0.25f, engine::Point(x, y)), engine::RemoveSelf::create()}));
    };
    const float width = front->m_pBody->boundingBox().size.width;
    // One full body width beyond the edge: with a window of 480 and a width of 149, x is -149 or
    // 629.
    const float x = toLeft ? -width : win.width + width;
    leave(front->m_pBody, x, m_fBody_Y[0]);
    front->m_pMarker->stopActionByTag(100);  // a shake would outlive its marker
    leave(front->m_pMarker, x, m_fMarker_Y[0]);

    bool bomb = false;
    if (front->m_pBomb) {
        front->m_pBomb->removeFromParent();
        engine::SoundEngine::instance().playEffect("SOUND_item_auto.wav");
        bomb = true;
    }

    // Relinked before the delete. With the column empty m_pLast must become null too, or the next
    // Add_Last() would link to a freed record.
    m_pFirst = front->m_pNext;
    if (m_pFirst) m_pFirst->m_pPrev = nullptr;
    else m_pLast = nullptr;
    delete front;
    --m_Count;

    auto place = [](engine::Sprite* sprite, engine::Action* action) {
        // The previous slide is stopped by its tag, so that two quick removals do not run two
        // moves on one sprite; the new one starts from wherever the sprite is.
        sprite->stopActionByTag(TAG_PLACE);
        action->setTag(TAG_PLACE);
        sprite->runAction(action);
    };
    int i = 0;
    // The front is already unlinked, so i is the new place: the target from place 1 moves to the
    // values of place 0.
    for (Game_02_Target_Info* t = m_pFirst; t && i < PLACES; t = t->m_pNext, ++i) {
        place(t->m_pBody, engine::Spawn::create(
                              {engine::MoveTo::create(0.1f, engine::Point(0.5f * win.width, m_fBody_Y[i])),
                               engine::ScaleTo::create(0.1f, m_fScale[i] * m_fScale_X, m_fScale[i] * m_fScale_Y)}));
        // A sequence, unlike the body's spawn: the marker moves for 0.1 s and then scales for
        // another 0.1 s.
        place(t->m_pMarker, engine::Sequence::create(
                                {engine::MoveTo::create(0.1f, engine::Point(0.5f * win.width, m_fMarker_Y[i])),
                                 engine::ScaleTo::create(0.1f, m_fScale[i] * m_fScale_X, m_fScale[i] * m_fScale_Y)}));
        // Only the new front changes its marker picture; the others stay behind the front.
        if (i == 0) t->m_pMarker->setTextureRect(Marker_Rect(t->m_Kind, true));
        if (t->m_pBomb)
            place(t->m_pBomb,
                  engine::MoveTo::create(0.1f, engine::Point(0.6f * win.width, 0.95f * m_fMarker_Y[i])));
    }
    return bomb;
}
