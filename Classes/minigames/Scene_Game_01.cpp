/*
 * Runs a pair-matching board of 30 cells from dealing to clearing. init builds the sprites once,
 * and Fever_Stage_Change reuses them for each board by setting kinds and visibility. Both touch
 * handlers lead to Touch_Block, which keeps the first pick in m_Select_Index, compares it with the
 * second and reports to m_pUI. A touched bomb only sets m_Bomb_Count there; the scheduled
 * updateTime_Fever does the clearing. A block sprite's visibility is the sole record of whether
 * its cell is still filled. m_Round_Ready, m_Miss_Delay and m_Bomb_Count shut out touches while
 * the board pops in, shakes or is being bombed.
 */
#include "Scene_Game_01.h"

#include <vector>

#include "Info.h"
#include "Random_Draw.h"
#include "Scene_Game_UI.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"

namespace {
const char* const kBlocks = "MG_02_Obj_01(107x120).png";
const char* const kBomb = "MG_02_Item_01(64x70).png";

// Rows top to bottom, X = a block, per stage and layout.
const char* const kLayouts[Scene_Game_01::STAGES][Scene_Game_01::LAYOUTS][Scene_Game_01::ROWS] = {
    {{".....", "XXX.X", "..X.X", "X.X..", "X.XXX", "....."},
     {".....", ".X.X.", "XXXXX", ".X.XX", ".X.X.", "....."},
     {".....", ".XXX.", "XXXXX", ".XXX.", "..X..", "....."},
     {".....", "XXXXX", "..X..", "..X..", "XXXXX", "....."}},
    {{"..X..", ".XXX.", "XXXXX", "XXXXX", ".XXX.", "..X.."},
     {".....", "XX.XX", "XXXXX", "XXXXX", "XX.XX", "....."},
     {"X...X", "XX.XX", ".XXX.", ".XXX.", "XX.XX", "X...X"},
     {"X.X.X", ".X.X.", "XX.XX", "XX.XX", ".X.X.", "X.X.X"}},
    {{"XXXXX", "..X..", "XXXXX", "XX.XX", "XX.XX", "XXXXX"},
     {"XXXXX", "..X..", "XXXXX", "XX.XX", "XX.XX", "XXXXX"},
     {"XXXXX", "..X..", "XXXXX", "XX.XX", "XX.XX", "XXXXX"},
     {"X.X.X", "XXX.X", "XXXXX", "XXXXX", "X.XXX", "X.X.X"}},
    {{"XXXXX", "....X", "..XXX", "X.X..", "X.XXX", "XXXXX"},
     {"XXXXX", "X....", "XXXXX", "....X", "XXXXX", "XXX.."},
     {"X..XX", "X.X.X", "XX..X", "X.X.X", "X..XX", "XXXXX"},
     {"XXXXX", "X...X", "X.XXX", "X....", "X.XXX", "XXX.X"}},
};

// Pairs and kinds of the boards of stages 0-2.
const int kPairs[3] = {6, 9, 12};
// The pairs match the layouts: 12, 18 and 24 X cells in stages 0, 1 and 2, so a changed layout
// must keep its stage's count. Kinds start at 0 and reach 9 at most, which leaves 10 free for
// KIND_BONUS.
const int kKinds[3] = {4, 8, 10};

// A sequence of any length, one step after another.
engine::FiniteTimeAction* Chain(const std::vector<engine::FiniteTimeAction*>& steps) {
    // Each step is joined to the chain built so far, so four steps nest as ((1, 2), 3), 4. The
    // list must hold at least one step.
    engine::FiniteTimeAction* all = steps.front();
    for (std::size_t i = 1; i < steps.size(); ++i) all = engine::Sequence::createWithTwoActions(all, steps[i]);
    return all;
}

// Kinds lie four to a row in the sheet: kind 10 is column 2, row 2, so its picture starts at (214,
// 240).
engine::Rect Kind_Rect(int kind) {
    return engine::Rect(107.f * static_cast<float>(kind % 4), 120.f * static_cast<float>(kind / 4), 107, 120);
}
}  // namespace

Scene_Game_01* Scene_Game_01::create() { return engine::createObject<Scene_Game_01>(); }

// Frees the array alone; the sprites it points to were added to the scene as children. The pointer
// is still null if init stopped early, and delete[] accepts that.
Scene_Game_01::~Scene_Game_01() { delete[] m_pBlock; }

bool Scene_Game_01::init() {
    QV_LOGD("QV", "Scene_Game_01::init");
    if (!Scene_Game_Base::init()) return false;
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float W = win.width, H = win.height;
    m_pPlay_Layer = Open_Play_Field(m_fScale_X, m_fScale_Y);

    // The pack may lack the row; then a pair scores nothing and no bomb comes.
    const MG_PARAM* param = Param_Row(GAME_ID, "Scene_Game_01");
    m_Point = param ? param->m_Value[0] : 0;
    m_Bomb_Rate = param ? param->m_Value[4] : 0;

    engine::Sprite* bg = engine::Sprite::create("MG_02_Bg(480x649).png", engine::Rect(0, 0, 480, 649));
    bg->setAnchorPoint(engine::Point(0.5f, 0.5f));
    bg->setScaleX(m_fScale_X);
    bg->setScaleY(m_fScale_Y);
    bg->setPosition(0.5f * W, 0.45f * H);
    m_pPlay_Layer->addChild(bg, 0);

    // A cell number counts along the rows: cell 7 is row 1, column 2. In the first layout of stage
    // 0 that is an X and becomes 1, while cell 8 is a dot and becomes -1.
    for (int s = 0; s < STAGES; ++s)
        for (int l = 0; l < LAYOUTS; ++l)
            for (int c = 0; c < CELLS; ++c) m_Board_Layout[s][l][c] = kLayouts[s][l][c / COLS][c % COLS] == 'X' ? 1 : -1;

    // The tick keeps running between bombs and returns at once while m_Bomb_Count is 0.
    schedule(&Scene_Game_01::updateTime_Fever, 0.1f);
    m_pUI = Scene_Game_UI::create();
    if (!m_pUI) return false;
    m_pUI->Set_Game_Base(this, GAME_ID);
    addChild(m_pUI, 99999);

    m_Touch_Index = -1;
    m_Select_Index = -1;
    m_pBlock = new Game_01_Block_Info[CELLS];
    m_pItem_Texture = engine::TextureCache::instance().addImage(kBomb);
    for (int i = 0; i < CELLS; ++i) {
        Game_01_Block_Info& b = m_pBlock[i];
        b.m_Kind = 0;
        b.m_pBlock = engine::Sprite::create(kBlocks, engine::Rect(0, 0, 107, 120));
        b.m_pBlock->setAnchorPoint(engine::Point(0.5f, 0.5f));
        b.m_pBlock->setScaleX(m_fScale_X);
        b.m_pBlock->setScaleY(m_fScale_Y);
        b.m_pBlock->setVisible(false);
        b.m_pBlock->setPosition(Cell_Centre(i));
        // Blocks are children of the scene, not of the play layer, so touch points must be
        // converted to the scene's space. The order 0, 10, 1000 puts the selection frame above the
        // blocks and the bombs above both.
        addChild(b.m_pBlock, 0);
        // Read after scale and position are set, because the bomb is placed relative to this box.
        const engine::Rect box = b.m_pBlock->boundingBox();
        b.m_pItem = engine::Sprite::createWithTexture(m_pItem_Texture, engine::Rect(0, 0, 64, 70));
        b.m_pItem->setAnchorPoint(engine::Point(0.5f, 0.5f));
        b.m_pItem->setScaleX(m_fScale_X);
        b.m_pItem->setScaleY(m_fScale_Y);
        b.m_pItem->setVisible(false);
        b.m_pItem->setPosition(box.getMinX() + 0.4f * box.size.width, box.getMinY() + 0.6f * box.size.height);
        addChild(b.m_pItem, 1000);
    }
    m_pSelect = engine::Sprite::create("MG_02_Obj_Select(107x120).png", engine::Rect(0, 0, 107, 120));
    m_pSelect->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_pSelect->setScaleX(m_fScale_X);
    m_pSelect->setScaleY(m_fScale_Y);
    m_pSelect->setPosition(0.5f * W, 0.5f * H);
    m_pSelect->setVisible(false);
    addChild(m_pSelect, 10);

    // Must come last: dealing the first board uses the blocks, the selection frame, the layouts
    // and the bomb rate set up above.
    Fever_Stage_Change(0, false);
    return true;
}

// Columns are 80 apart and rows 92, less than the 107 x 120 picture, so neighbouring boxes
// overlap. Cell 7 lies two columns right of the first cell and one row down.
engine::Point Scene_Game_01::Cell_Centre(int cell) const {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float c = static_cast<float>(cell % COLS), r = static_cast<float>(cell / COLS);
    return engine::Point(0.175f * win.width + c * 80.f * m_fScale_X, 0.72f * win.height - r * 92.f * m_fScale_Y);
}

bool Scene_Game_01::Any_Block_Visible() const {
    for (int i = 0; i < CELLS; ++i)
        if (m_pBlock[i].m_pBlock->isVisible()) return true;
    return false;
}

void Scene_Game_01::Game_Over() {
    g_Info.Set_Last_Game_ID(GAME_ID);
    m_pUI->GAME_END();
}

// Deals a new board over the old one. A stage outside 0-3 is logged and leaves the current board
// as it is.
void Scene_Game_01::Fever_Stage_Change(int stage, bool flag) {
    QV_LOGD("QV", "Scene_Game_01::Fever_Stage_Change: stage = %d", stage);
    if (stage < 0 || stage >= STAGES) {
        QV_LOGW("QV", "Scene_Game_01::Fever_Stage_Change: no board for stage %d", stage);
        return;
    }
    m_bFever_Flag = flag;
    // Ends a bomb still running, so it cannot go on clearing blocks of the new board.
    m_Bomb_Count = 0;
    m_Select_Index = -1;
    m_Touch_Index = -1;
    m_pSelect->setVisible(false);
    const int layout = static_cast<int>(QV_lrand48() % LAYOUTS);
    const int* cells = m_Board_Layout[stage][layout];

    if (stage < 3) {
        int* const lists[3] = {m_Pair_List_0, m_Pair_List_1, m_Pair_List_2};
        int* list = lists[stage];
        const int pairs = kPairs[stage], kinds = kKinds[stage];
        // Both halves of a pair are written side by side. Kinds are drawn independently, so one
        // kind may fill several pairs, but its number of blocks stays even.
        for (int p = 0; p < pairs; ++p) list[2 * p] = list[2 * p + 1] = static_cast<int>(QV_lrand48() % kinds);
        // Swapped only with the first K places, as the boards were always dealt.
        for (int j = 0; j < 2 * pairs; ++j) {
            // The swaps only move entries, so the pairs survive. k stays inside the list because
            // each stage has fewer kinds than blocks, for example 4 against 12.
            const int k = static_cast<int>(QV_lrand48() % kinds);
            const int t = list[j];
            list[j] = list[k];
            list[k] = t;
        }
        m_Bomb_Index = -1;
        // Testing the rate first keeps the remainder from dividing by zero. A rate of 5 gives a
        // bomb on about one board in five. The index counts dealt blocks, not cells.
        if (m_Bomb_Rate > 0 && QV_lrand48() % m_Bomb_Rate == 0) m_Bomb_Index = static_cast<int>(QV_lrand48() % (2 * pairs));
        if (stage == 0) QV_LOGD("QV", "Scene_Game_01::Fever_Stage_Change: m_Bomb_Index = %d", m_Bomb_Index);
        int n = 0;
        for (int i = 0; i < CELLS; ++i) {
            Game_01_Block_Info& b = m_pBlock[i];
            b.m_pItem->setVisible(false);
            // n advances on filled cells only. In the first layout of stage 0, cells 5, 6, 7 and 9
            // take list entries 0 to 3.
            if (cells[i] == 1 && n < 2 * pairs) {
                b.m_Kind = list[n];
                b.m_pBlock->setTextureRect(Kind_Rect(b.m_Kind));
                b.m_pBlock->setVisible(true);
                b.m_pItem->setVisible(n == m_Bomb_Index);
                ++n;
            } else {
                b.m_pBlock->setVisible(false);
            }
        }
    } else {
        // The bonus board needs no list: its shown blocks share one kind, so two different blocks
        // make a pair. Each bonus layout has 20 filled cells, an even number, so it can be
        // emptied.
        m_Bomb_Index = -1;
        for (int i = 0; i < CELLS; ++i) {
            Game_01_Block_Info& b = m_pBlock[i];
            b.m_Kind = KIND_BONUS;
            b.m_pItem->setVisible(false);
            b.m_pBlock->setTextureRect(Kind_Rect(KIND_BONUS));
            b.m_pBlock->setVisible(cells[i] == 1);
        }
        m_pUI->CHK_Bonus_Time_Target();
    }

    // Set before the pop-in starts; the callback on cell 0 clears it. Empty cells are animated
    // too, since cell 0 is empty in every stage 0 layout and must still run its callback.
    m_Round_Ready = 1;
    for (int i = 0; i < CELLS; ++i) Pop_In(i);
}

// Grows a block from nothing to 1.2 times its size and back to normal: 0.3 s of waiting and two
// steps of 0.2 s, 0.7 s in all.
void Scene_Game_01::Pop_In(int cell) {
    Game_01_Block_Info& b = m_pBlock[cell];
    const float sx = m_fScale_X, sy = m_fScale_Y;
    b.m_pBlock->stopAllActions();
    b.m_pBlock->setPosition(Cell_Centre(cell));
    b.m_pBlock->setScale(0.f);
    std::vector<engine::FiniteTimeAction*> steps = {engine::DelayTime::create(0.3f),
                                                    engine::ScaleTo::create(0.2f, 1.2f * sx, 1.2f * sy),
                                                    engine::ScaleTo::create(0.2f, sx, sy)};
    // One cell reports for the whole board, as all cells take the same time.
    if (cell == 0) steps.push_back(engine::CallFunc::create([this] { Callback_Round_Ready_End(); }));
    b.m_pBlock->runAction(Chain(steps));

    // Stopped before the visibility test, so that a looping bomb animation from the last board
    // ends even where the new one has no bomb.
    b.m_pItem->stopAllActions();
    if (!b.m_pItem->isVisible()) return;
    b.m_pItem->setScale(0.f);
    engine::Sprite* item = b.m_pItem;
    engine::Texture* texture = m_pItem_Texture;
    b.m_pItem->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.3f), engine::ScaleTo::create(0.2f, 1.2f * sx, 1.2f * sy),
         engine::ScaleTo::create(0.2f, sx, sy), engine::CallFunc::create([item, texture] {
             // Four frames, 64 wide, at 0.1 s each. The endless loop is started from a callback
             // because an action that never finishes cannot be a step of a sequence.
             engine::Animation* frames = engine::Animation::create();
             for (int f = 0; f < 4; ++f) frames->addSpriteFrameWithTexture(texture, engine::Rect(64.f * f, 0, 64, 70));
             frames->setDelayPerUnit(0.1f);
             item->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
         })}));
}

void Scene_Game_01::Callback_Round_Ready_End() { m_Round_Ready = 0; }

void Scene_Game_01::ccTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    Touch_Block(convertToNodeSpace(touches[0]->getLocation()), true);
}

void Scene_Game_01::ccTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    Touch_Block(convertToNodeSpace(touches[0]->getLocation()), false);
}

// Finds the block under the point, then treats it as a bomb, a first pick, a match or a miss. The
// first fitting cell in index order wins where boxes overlap.
void Scene_Game_01::Touch_Block(const engine::Point& p, bool began) {
    if (!m_pUI || m_pUI->m_Game_State != Scene_Game_UI::STATE_PLAYING) return;
    if (m_Bomb_Count >= 1 || m_Round_Ready >= 1 || m_Miss_Delay >= 1) return;

    int a = -1;
    for (int i = 0; i < CELLS && a < 0; ++i) {
        // The block handled last is skipped, so a finger resting on the selected block, or a
        // second tap on it, does not compare the block with itself.
        if (i == m_Touch_Index || !m_pBlock[i].m_pBlock->isVisible()) continue;
        // A drag is tested against the whole box. For a touch that begins, the box at scale 1
        // shrinks from 107 to about 79 wide and moves up by about 30.
        engine::Rect box = m_pBlock[i].m_pBlock->boundingBox();
        if (began) {
            // The picture's face sits up and to the left of its box.
            box.origin.y += 0.248f * box.size.height;
            box.size.width *= 0.738f;
        }
        if (box.containsPoint(p)) a = i;
    }

    // A bomb replaces any earlier pick. m_Select_Index now tells the first tick of
    // updateTime_Fever where to start, and scoring is left to the ticks.
    if (a >= 0 && m_pBlock[a].m_pItem->isVisible()) {
        m_Bomb_Count = BOMB_PAIRS;
        m_Select_Index = a;
        m_Touch_Index = -1;
        m_pSelect->setVisible(false);
        if (began) m_pUI->Net_Send_Trend_Event();
        return;
    }

    bool hit = false, miss = false;
    int first = -1;
    if (a >= 0) {
        m_Touch_Index = a;
        m_pSelect->setPosition(m_pBlock[a].m_pBlock->getPosition());
        if (m_Select_Index < 0) {
            m_Select_Index = a;
            m_pSelect->setVisible(true);
        } else if (m_Select_Index != a && m_pBlock[m_Select_Index].m_Kind == m_pBlock[a].m_Kind) {
            // Both blocks are hidden here, before the test for an empty board below, so that the
            // last pair counts as emptying it.
            first = m_Select_Index;
            m_pBlock[first].m_pBlock->setVisible(false);
            m_pBlock[a].m_pBlock->setVisible(false);
            m_Select_Index = -1;
            m_pSelect->setVisible(false);
            hit = true;
        } else {
            m_Select_Index = -1;
            m_pSelect->setVisible(false);
            miss = true;
        }
        // After a finished pair or a miss no block is skipped any more, so the next pick may be
        // any visible one.
        if (hit || miss) m_Touch_Index = -1;
    }

    const bool emptied = !Any_Block_Visible();
    if (emptied) {
        if (m_pUI->m_Fever_Stage == 3) {
            m_pUI->CHK_Bonus_Time_Target();
            m_pUI->CHK_Bonus_Time_Select();
        }
        if (a < 0) {
            m_pUI->m_Fever_Count = 0;
            return;
        }
    } else {
        if (a < 0) return;
        engine::Sprite* s = m_pBlock[a].m_pBlock;
        // Must run before Miss_Delay below: stopping all actions later would also end the shake
        // and, on cell 0, the callback that lets touches in again.
        s->stopAllActions();
        s->runAction(engine::Sequence::create({engine::ScaleTo::create(0.05f, 1.3f * m_fScale_X, 1.3f * m_fScale_Y),
                                               engine::ScaleTo::create(0.1f, m_fScale_X, m_fScale_Y)}));
    }

    // Taken before the report: a cleared board is rebuilt inside Set_Score.
    const engine::Point at = m_pBlock[a].m_pBlock->getPosition();
    const engine::Point at_first = first >= 0 ? m_pBlock[first].m_pBlock->getPosition() : at;
    if (hit) {
        m_pUI->Set_Score(m_Point, at.x, at.y, 0.3f);
        m_pUI->Correct_Effect(at_first.x, at_first.y, 0);
        m_pUI->Correct_Effect(at.x, at.y, 0);
    } else if (miss) {
        m_pUI->Miss_Touch(at.x, at.y);
        Miss_Delay();
    }
    engine::SoundEngine::instance().playEffect(began ? "SOUND_block_touch.wav" : "SOUND_UI_Click.wav");
    // Comes after Set_Score, so it overwrites whatever count the score report leaves.
    if (emptied) m_pUI->m_Fever_Count = 0;
}

// Shakes the whole board and blocks touches for nine moves of 0.05 s, 0.45 s in all. Offsets are
// fractions of the block's width: at 107 the first swing goes about 32 right, the next 32 left.
void Scene_Game_01::Miss_Delay() {
    m_Miss_Delay = 1;
    static const float kOffsets[8] = {0.3f, -0.3f, 0.2f, -0.2f, 0.1f, -0.1f, 0.05f, -0.05f};
    for (int i = 0; i < CELLS; ++i) {
        engine::Sprite* s = m_pBlock[i].m_pBlock;
        // The fixed cell centre is used, not the current position, so a shake begun on a displaced
        // block still ends in the right place.
        const engine::Point centre = Cell_Centre(i);
        const float w = s->boundingBox().size.width;
        std::vector<engine::FiniteTimeAction*> moves;
        for (float o : kOffsets) moves.push_back(engine::MoveTo::create(0.05f, engine::Point(centre.x + o * w, centre.y)));
        moves.push_back(engine::MoveTo::create(0.05f, centre));
        if (i == 0) moves.push_back(engine::CallFunc::create([this] { Callback_Miss_Delay_End(); }));
        // Removes only an earlier shake; the touched block's scaling pulse goes on beside the new
        // one.
        s->stopActionByTag(TAG_SHAKE);
        engine::Action* shake = Chain(moves);
        shake->setTag(TAG_SHAKE);
        s->runAction(shake);
    }
}

void Scene_Game_01::Callback_Miss_Delay_End() { m_Miss_Delay = 0; }

// Hides the two blocks and, when that empties a bonus board, tells m_pUI. Scoring stays with the
// caller, which must read the positions it needs.
void Scene_Game_01::Clear_Pair(int first, int second) {
    m_pBlock[first].m_pBlock->setVisible(false);
    m_pBlock[second].m_pBlock->setVisible(false);
    if (!Any_Block_Visible() && m_pUI->m_Fever_Stage == 3) {
        m_pUI->CHK_Bonus_Time_Target();
        m_pUI->CHK_Bonus_Time_Select();
    }
}

void Scene_Game_01::updateTime_Fever(float dt) {
    (void)dt;
    if (m_Bomb_Count < 1 || !m_pBlock) return;
    int first;
    // The first tick starts from the touched bomb block and drops the selection; later ticks start
    // from the lowest visible cell.
    if (m_Bomb_Count == BOMB_PAIRS && m_Select_Index >= 0) {
        first = m_Select_Index;
        m_pBlock[first].m_pItem->stopAllActions();
        m_pBlock[first].m_pItem->setVisible(false);
        m_Select_Index = -1;
    } else {
        first = 0;
        for (int i = 0; i < CELLS; ++i)
            if (m_pBlock[i].m_pBlock->isVisible()) {
                first = i;
                break;
            }
    }
    // Counted down before Set_Score, inside which a cleared board may be rebuilt and the count set
    // to 0.
    --m_Bomb_Count;
    int partner = -1;
    for (int i = first + 1; i < CELLS && partner < 0; ++i)
        if (m_pBlock[i].m_pBlock->isVisible() && m_pBlock[i].m_Kind == m_pBlock[first].m_Kind) partner = i;
    // A tick without a partner still uses up one of the six, so a bomb lasts at most six ticks,
    // about 0.6 s.
    if (partner < 0) return;
    const engine::Point at = m_pBlock[first].m_pBlock->getPosition();
    const engine::Point at_partner = m_pBlock[partner].m_pBlock->getPosition();
    // The pair is hidden before the score is reported, so a rebuild inside Set_Score is not undone
    // by hiding blocks of the new board.
    Clear_Pair(first, partner);
    m_pUI->Set_Score(m_Point, at.x, at.y, 0.3f);
    m_pUI->Correct_Effect(at_partner.x, at_partner.y, 0);
    m_pUI->Correct_Effect(at.x, at.y, 0);
    engine::SoundEngine::instance().playEffect("SOUND_item_bomb.wav");
}
