/*
 * Keeps a column of targets filled while the player sorts its front one into the bins at the left
 * and right. A touch on a button has Is_Right_Side judge the front target; a match runs
 * Make_Target and then Score_Front, a mismatch runs Miss. Two members shut out touches: m_bMiss
 * until the marker stops shaking, and m_Auto_Count while updateTime_Fever works off a bomb's
 * sorts. m_Target_Count numbers the targets, and Plan_Bombs picks bomb positions in that
 * numbering. The UI and the bins must exist before the first Add_Target, which reads both.
 */
#include "Scene_Game_02.h"

#include <utility>

#include "Game_02_Target_Info.h"
#include "Info.h"
#include "Random_Draw.h"
#include "Scene_Game_UI.h"
#include "engine/CallFunc.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MoveTo.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {
const char* const kBins = "MG_03_Obj_03(109x128).png";
const char* const kBodies = "MG_03_Obj_05(149x206).png";
const char* const kButtons = "MG_03_Touch(127x127).png";

// The four kinds lie in a grid two cells wide, so kind 3 gives column 1, row 1 and the cell at
// (109, 128). The bonus picture sits in the row below them and is the same for each kind.
engine::Rect Bin_Rect(int kind, bool bonus) {
    if (bonus) return engine::Rect(0, 256, 109, 128);
    return engine::Rect(109.f * static_cast<float>(kind % 2), 128.f * static_cast<float>(kind / 2), 109, 128);
}
}  // namespace

Scene_Game_02* Scene_Game_02::create() { return engine::createObject<Scene_Game_02>(); }

Scene_Game_02::~Scene_Game_02() = default;

bool Scene_Game_02::init() {
    QV_LOGD("QV", "Scene_Game_02::init");
    if (!Scene_Game_Base::init()) return false;
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float W = win.width, H = win.height;
    m_pPlay_Layer = Open_Play_Field(m_fScale_X, m_fScale_Y);
    m_bMiss = false;
    m_Target_Count = 0;
    m_Auto_Count = 0;

    // The pack may lack the row; then a hit scores nothing and no bomb is planned.
    const MG_PARAM* param = Param_Row(GAME_ID, "Scene_Game_02");
    m_Point = param ? param->m_Value[0] : 0;
    m_Bomb_Rate = param ? param->m_Value[4] : 0;

    auto scaled = [this](engine::Sprite* s) {
        s->setScaleX(m_fScale_X);
        s->setScaleY(m_fScale_Y);
        return s;
    };
    engine::Sprite* bg = scaled(engine::Sprite::create("MG_03_Bg(480x649).png", engine::Rect(0, 0, 480, 649)));
    bg->setAnchorPoint(engine::Point(0.5f, 0.f));
    bg->setPosition(0.5f * W, 0.04f * H);
    m_pPlay_Layer->addChild(bg, 0);
    engine::Sprite* back = scaled(engine::Sprite::create("MG_03_Obj_01(480x142).png", engine::Rect(0, 0, 480, 142)));
    back->setAnchorPoint(engine::Point(0.5f, 0.5f));
    back->setPosition(0.5f * W, 0.76f * H);
    m_pPlay_Layer->addChild(back, 0);
    engine::Sprite* front = scaled(engine::Sprite::create("MG_03_Obj_01(480x142).png", engine::Rect(0, 142, 480, 142)));
    front->setAnchorPoint(engine::Point(0.5f, 0.f));
    front->setPosition(0.5f * W, 0.05f * H);
    // The high z keeps this strip, and the bins and buttons added later at the same z, in front of
    // the backdrop pieces at 0.
    m_pPlay_Layer->addChild(front, 10000);

    schedule(&Scene_Game_02::updateTime_Fever, 0.06f);
    m_pUI = Scene_Game_UI::create();
    if (!m_pUI) return false;
    m_pUI->Set_Game_Base(this, GAME_ID);
    addChild(m_pUI, 100000);

    // Must come after m_pUI is set, because the second bomb's position is taken from the UI's
    // stage table. With 3 as the minimum, the first bomb can fall on targets 3 to 7, counted from
    // 0.
    Plan_Bombs(3);
    m_Target_List.Init(this);
    const int* row = m_pUI->m_Fever_Stage_Max[GAME_ID];
    // A game that starts in a later fever stage counts the targets of the stages before it as
    // already made. In stage 2, for example, the count starts at row[0] + row[1]; in stage 0 it
    // stays 0.
    for (int s = 0; s < m_pUI->m_Fever_Stage && s < 3; ++s) m_Target_Count += row[s];

    int kinds[BINS] = {0, 1, 2, 3};
    // Swapping only reorders the array, so each of the four kinds ends up in exactly one bin.
    for (int i = 0; i < BINS; ++i) std::swap(kinds[i], kinds[QV_lrand48() % BINS]);
    for (int i = 0; i < BINS; ++i) {
        m_pBin[i].m_Kind = kinds[i];
        m_pBin[i].m_pSprite = scaled(engine::Sprite::create(kBins, Bin_Rect(kinds[i], false)));
        m_pBin[i].m_pSprite->setAnchorPoint(engine::Point(0.5f, 0.5f));
        // Bins 2 and 3 get their kind and sprite now but stay hidden until a fever stage opens
        // them.
        m_pBin[i].m_pSprite->setVisible(i < 2);
        m_pPlay_Layer->addChild(m_pBin[i].m_pSprite, 10000);
    }

    for (int i = 0; i < Game_02_Target_list::PLACES; ++i) Add_Target();
    g_Make_List = true;

    // Even bins stand on the left and odd ones on the right, with 2 and 3 above 0 and 1.
    // Is_Right_Side relies on this pairing of i and i + 2.
    for (int i = 0; i < BINS; ++i)
        m_pBin[i].m_pSprite->setPosition((i % 2 == 0 ? 0.15f : 0.85f) * W, (i < 2 ? 0.35f : 0.53f) * H);
    m_pTouch_Left = scaled(engine::Sprite::create(kButtons, engine::Rect(0, 0, 127, 127)));
    m_pTouch_Left->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_pTouch_Left->setPosition(0.15f * W, 0.165f * H);
    m_pPlay_Layer->addChild(m_pTouch_Left, 10000);
    m_pTouch_Right = scaled(engine::Sprite::create(kButtons, engine::Rect(127, 0, 127, 127)));
    m_pTouch_Right->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_pTouch_Right->setPosition(0.85f * W, 0.165f * H);
    m_pPlay_Layer->addChild(m_pTouch_Right, 10000);
    return true;
}

// Clears the old plan first, so when the draw fails no bomb is left over from an earlier stretch.
// Entries of -1 match no target.
void Scene_Game_02::Plan_Bombs(int firstMin) {
    for (int i = 0; i < BOMBS; ++i) m_Bomb_Target[i] = -1;
    if (m_Bomb_Rate <= 0) return;  // 0 from the pack: never a bomb (and never a division)
    // With a rate of 10 the remainders 0 and 1 pass, two cases in ten; a rate of 1 or 2 passes
    // each time.
    if (QV_lrand48() % m_Bomb_Rate < 2) {
        m_Bomb_Target[0] = static_cast<int>(QV_lrand48() % 5) + firstMin;
        // The second bomb is placed from the size of stage 0 onwards: if that is 30, it lands on
        // one of the targets 30 to 34.
        m_Bomb_Target[1] = static_cast<int>(QV_lrand48() % 5) + (m_pUI ? m_pUI->m_Fever_Stage_Max[GAME_ID][0] : 0);
    }
}

void Scene_Game_02::Add_Target() {
    const int stage = m_pUI->m_Fever_Stage;
    int kind;
    if (stage == 3) {
        if (m_pUI->CHK_Bonus_Time_Target()) kind = Game_02_Target_list::KIND_BONUS;
        else kind = m_pBin[QV_lrand48() % 2].m_Kind;
        // May end bonus time, which starts the count of targets over.
        m_pUI->CHK_Bonus_Time_Select();
    } else {
        // Drawing among the open bins alone gives each new target a visible bin to go to: two in
        // stage 0, three in stage 1, four in stage 2.
        const int open = stage == 1 ? 3 : stage == 2 ? 4 : 2;
        kind = m_pBin[QV_lrand48() % open].m_Kind;
    }

    auto* target = new Game_02_Target_Info;
    target->m_Kind = kind;
    target->m_pBody = engine::Sprite::create(kBodies, Game_02_Target_list::Body_Rect(kind, false));
    target->m_pBody->setAnchorPoint(engine::Point(0.5f, 0.f));
    bool bomb = false;
    // The count is compared before it is raised below, so the first target after a reset has
    // number 0.
    for (int b : m_Bomb_Target) bomb = bomb || (b >= 0 && b == m_Target_Count);
    if (bomb) QV_LOGD("QV", "---------------> %d Bomb\n", m_Target_Count);

    // Add_Last has to run before the addChild calls: it supplies their z, and the marker and the
    // optional bomb sprite are not set up in this function.
    const int z = m_Target_List.Add_Last(target, bomb);
    m_pPlay_Layer->addChild(target->m_pBody, z);
    m_pPlay_Layer->addChild(target->m_pMarker, z);
    if (target->m_pBomb) m_pPlay_Layer->addChild(target->m_pBomb, z);
    ++m_Target_Count;
}

void Scene_Game_02::Make_Target(bool toLeft) {
    if (m_Target_List.Del_First(toLeft)) {
        // The counter is set, not added to, so a bomb sorted during another bomb's run starts
        // again at eight instead of piling up.
        m_Auto_Count = AUTO_SORTS;
        m_pUI->Net_Send_Trend_Event();
    }
    Add_Target();
}

bool Scene_Game_02::Is_Right_Side(bool left) const {
    const Game_02_Target_Info* front = m_Target_List.m_pFirst;
    if (!front) return false;
    if (front->m_Kind == Game_02_Target_list::KIND_BONUS) return true;
    // Hidden bins count: their kind is on that side whether shown or not.
    const int a = left ? 0 : 1;
    // For the left button a is 0 and bins 0 and 2 are compared; for the right one, bins 1 and 3.
    return front->m_Kind == m_pBin[a].m_Kind || front->m_Kind == m_pBin[a + 2].m_Kind;
}

// Reads whichever target is in front at the time of the call. Both callers run Make_Target first,
// so the points appear at the target that has moved up, not at the one just sorted.
void Scene_Game_02::Score_Front() {
    const Game_02_Target_Info* front = m_Target_List.m_pFirst;
    if (!front) return;
    const engine::Rect box = front->m_pBody->boundingBox();
    m_pUI->Set_Score(m_Point, box.getMidX(), box.getMinY(), 0.3f);
    m_pUI->Correct_Effect(box.getMidX(), box.getMinY(), 0);
}

void Scene_Game_02::ccTouchesBegan(const engine::TouchSet& touches) {
    // A tap during the automatic sorts or the shake is dropped, not queued. This also keeps the
    // front target in place until Miss_End has run.
    if (!m_pUI || m_pUI->m_Game_State != Scene_Game_UI::STATE_PLAYING || m_Auto_Count >= 1 || m_bMiss) return;
    if (touches.empty()) return;
    const engine::Point p = m_pPlay_Layer->convertToNodeSpace(touches[0]->getLocation());
    engine::Sprite* button = nullptr;
    if (m_pTouch_Left->boundingBox().containsPoint(p)) button = m_pTouch_Left;
    else if (m_pTouch_Right->boundingBox().containsPoint(p)) button = m_pTouch_Right;
    if (!button) return;
    const bool left = button == m_pTouch_Left;
    // Ends on the plain scale, so the button is back to its normal size after 0.1 s.
    button->runAction(engine::Sequence::create({engine::ScaleTo::create(0.05f, 1.1f * m_fScale_X, 1.1f * m_fScale_Y),
                                                engine::ScaleTo::create(0.05f, m_fScale_X, m_fScale_Y)}));
    // The side has to be judged before Make_Target, which replaces the very target the answer is
    // about.
    if (Is_Right_Side(left)) {
        Make_Target(left);
        Score_Front();
    } else {
        Miss();
    }
    engine::SoundEngine::instance().playEffect("SOUND_UI_base_touch.wav");
}

void Scene_Game_02::ccTouchesMoved(const engine::TouchSet& touches) { (void)touches; }

// Locks the touches, shows the front target's kind and shakes its marker; the last step of the
// shake calls Miss_End, which lifts the lock.
void Scene_Game_02::Miss() {
    m_pUI->Miss_Touch(0, 0);
    m_bMiss = true;
    Game_02_Target_Info* front = m_Target_List.m_pFirst;
    if (!front) return;
    const float W = engine::Director::instance().getWinSize().width;
    m_Target_List.Show_Kind(front, true);
    // Settle the front where its slide would end, so the shake does not add to it.
    const float scale = m_Target_List.m_fScale[0];
    for (engine::Sprite* s : {front->m_pBody, front->m_pMarker}) {
        s->stopActionByTag(Game_02_Target_list::TAG_PLACE);
        s->setScaleX(scale * m_fScale_X);
        s->setScaleY(scale * m_fScale_Y);
    }
    front->m_pBody->setPosition(0.5f * W, m_Target_List.m_fBody_Y[0]);
    // The box is read after the final scale and position are set, since the marker's height comes
    // from it: a box from y 200 with height 150 puts the marker at 335.
    const engine::Rect box = front->m_pBody->boundingBox();
    const float y = box.origin.y + 0.9f * box.size.height;
    front->m_pMarker->setPosition(0.5f * W, y);

    // Fractions of the screen width that swing round the middle and die down from 4 percent to 0.
    // At a width of 480 the first step goes 19.2 to the left. Nine steps of 0.05 s make 0.45 s.
    static const float shake[] = {0.46f, 0.54f, 0.47f, 0.53f, 0.48f, 0.52f, 0.49f, 0.51f, 0.50f};
    engine::FiniteTimeAction* action = engine::MoveTo::create(0.05f, engine::Point(shake[0] * W, y));
    for (int i = 1; i < 9; ++i)
        action = engine::Sequence::createWithTwoActions(action,
                                                        engine::MoveTo::create(0.05f, engine::Point(shake[i] * W, y)));
    action = engine::Sequence::createWithTwoActions(action, engine::CallFunc::create(this, &Scene_Game_02::Miss_End));
    // The tag goes on the outermost sequence, so stopping by tag ends the whole chain. The stop
    // must precede runAction, or it would hit the new shake too.
    action->setTag(TAG_SHAKE);
    front->m_pMarker->stopActionByTag(TAG_SHAKE);
    front->m_pMarker->runAction(action);
}

void Scene_Game_02::Miss_End() {
    m_bMiss = false;
    Game_02_Target_Info* front = m_Target_List.m_pFirst;
    // Bonus time may begin during the shake and turn the front into the bonus kind; its picture is
    // then left as Fever_Stage_Change set it.
    if (front && front->m_Kind < Game_02_Target_list::KIND_BONUS) m_Target_List.Show_Kind(front, false);
}

void Scene_Game_02::updateTime_Fever(float dt) {
    (void)dt;
    if (m_Auto_Count <= 0 || !m_Target_List.m_pFirst) return;
    // Counted down before the sort, because Make_Target may set the counter back to eight when
    // this target carries a bomb; counting afterwards would lose one of those sorts.
    --m_Auto_Count;
    // The bomb sorts by the kind's parity, not by the bins; the bonus kind is even.
    Make_Target(m_Target_List.m_pFirst->m_Kind % 2 == 0);
    Score_Front();
}

// Changes the picture only. m_Kind stays, so a later call with bonus off brings the bin's own
// picture back.
void Scene_Game_02::Show_Bin(int i, bool bonus, bool visible) {
    m_pBin[i].m_pSprite->setTextureRect(Bin_Rect(m_pBin[i].m_Kind, bonus));
    m_pBin[i].m_pSprite->setVisible(visible);
}

void Scene_Game_02::Fever_Stage_Change(int stage, bool flag) {
    m_bFever_Flag = flag;
    switch (stage) {
    case 0:
        // Reset together with the plan: the new bomb numbers count from the next target appended,
        // behind those already in the column.
        m_Target_Count = 0;
        Plan_Bombs(0);
        for (int i = 0; i < BINS; ++i) Show_Bin(i, false, i < 2);
        break;
    case 1:
        for (int i = 0; i < BINS; ++i) m_pBin[i].m_pSprite->setVisible(i < 3);
        break;
    case 2:
        for (int i = 0; i < BINS; ++i) m_pBin[i].m_pSprite->setVisible(true);
        break;
    case 3:
        // Targets already waiting are converted as well, and each one is reported to the UI's
        // bonus count just as Add_Target does for new ones.
        for (Game_02_Target_Info* t = m_Target_List.m_pFirst; t; t = t->m_pNext) {
            t->m_Kind = Game_02_Target_list::KIND_BONUS;
            m_Target_List.Show_Kind(t, false);
            m_pUI->CHK_Bonus_Time_Target();
        }
        // Two bins are enough here because the bonus kind is accepted on both sides.
        for (int i = 0; i < BINS; ++i) Show_Bin(i, i < 2, i < 2);
        break;
    default:
        break;
    }
}

void Scene_Game_02::Game_Over() {
    g_Info.Set_Last_Game_ID(GAME_ID);
    m_pUI->GAME_END();
}
