/*
 * Runs a match-three puzzle: dragging a block onto a neighbour swaps the two, and a line of three
 * or more shrinks away. A touch arms a block, the drag starts two slides, and the end of the
 * second tests the swap and either removes lines or slides the pair back. Removal empties cells of
 * m_pBoard at once, but the blocks stay in m_pBlocks until their shrink ends. The end of a group's
 * last shrink starts the refill, and landing blocks scan the board again, so cascades run on by
 * themselves. A separate grid of plain kinds serves the search for possible moves.
 */
#include "Scene_Game_13.h"

#include <cstdlib>
#include <cstring>

#include "MG13_Block.h"
#include "MG13_TouchedB.h"
#include "Scene_Game_UI.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Array.h"
#include "engine/CallFunc.h"
#include "engine/CallFuncN.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"

using namespace engine;

namespace {

const char* const kTag = "Scene_Game_13";

const char* const kPicBg = "MG_14_Bg(480x649).png";
const char* const kPicTop = "MG_14_Bg_Top(480x138).png";
const char* const kPicBlock = "MG_14_Block(80x80).png";
const char* const kPicItem = "MG_14_Block_S(80x80).png";
const char* const kPicBomb = "MG_14_Item_01(80x80).png";
const char* const kPicTeacher = "MG_14_Cha(128x120).png";
const char* const kPicHint = "MG_14_Block_Select(80x80).png";
const char* const kPicBeam = "MG_14_Ef_01(120x20).png";

const char* const kSndBomb = "SOUND_item_bomb.wav";
const char* const kSndLineUse = "SOUND_spblk_use.wav";
const char* const kSndItemMade = "SOUND_special_block.wav";
const char* const kSndSwap = "SOUND_swap.wav";
const char* const kSndDeli = "SOUND_voc_deli.wav";
const char* const kSndSweet = "SOUND_voc_sweet.wav";
// Both the preload in init and the unload in the destructor walk this list, so a sound added above
// belongs here too.
const char* const kSounds[] = {kSndBomb, kSndLineUse, kSndItemMade, kSndSwap, kSndDeli, kSndSweet};

// Teacher faces: rectangle origins of the left and the right figure.
enum { FACE_NORMAL, FACE_SMILE, FACE_STARING };
// Indexed by face, then by figure (0 left, 1 right); the cut size is 128 x 120 for each. The
// smiling right figure, for example, starts at (0, 240).
const Point kFaces[3][2] = {{{0, 0}, {128, 120}}, {{128, 0}, {0, 240}}, {{0, 120}, {128, 240}}};

// Voices after a column of the scan, by lines counted (1-3): the highest draw
// of 10001 that brings each.
const int kDeli_Up_To[3] = {50, 3000, 4000};
// Read after kDeli_Up_To, so its share begins where that one ends: with three lines counted, draws
// 0-4000 bring the first voice, 4001-8000 this one, and 8001-10000 none.
const int kSweet_Up_To[3] = {100, 6000, 8000};

// A range test, so the item kinds must stay contiguous in the enum, with KIND_CROSS first and
// KIND_BOMB last.
bool Is_Item(int kind) { return kind >= Scene_Game_13::KIND_CROSS && kind <= Scene_Game_13::KIND_BOMB; }
bool Is_Normal(int kind) { return kind >= 0 && kind <= 5; }
bool On_Board(int c, int r) { return c >= 0 && c < Scene_Game_13::COLS && r >= 0 && r < Scene_Game_13::ROWS; }

// The start pattern: groups {0, 1, 2} and {3, 4, 5} in 2 x 2 squares laid as a
// checkerboard, so no three cells of one group stand in a line.
bool Group_B(int c, int r) {
    // Columns 2 and 3 invert the rule of the outer columns. Row 0 therefore reads A A B B A A from
    // left to right, and row 2 reads B B A A B B.
    const bool middle = r == 2 || r == 3;
    return c == 2 || c == 3 ? !middle : middle;
}

void Play(const char* sound) { SoundEngine::instance().playEffect(sound); }

}  // namespace

// No line anywhere; a move in the bottom row (swap columns 2 and 3).
const int Scene_Game_13::NEW_BOARD[COLS][ROWS] = {
    {0, 0, 2, 0, 2, 0}, {0, 1, 3, 1, 3, 1}, {1, 2, 0, 2, 0, 2},
    {0, 3, 1, 3, 1, 3}, {2, 0, 2, 0, 2, 0}, {3, 1, 3, 1, 3, 1},
};

Scene_Game_13::Scene_Game_13() : Scene_Game_Common(GAME_ID) {}

// Gives back the references that Load_Textures took; a slot is null where loading failed or init
// never got that far.
Scene_Game_13::~Scene_Game_13() {
    Free_List(m_pBlocks);
    Free_List(m_pTouch_Cells);
    for (Texture* t : {m_pTex_Block, m_pTex_Item, m_pTex_Bomb, m_pTex_Teacher, m_pTex_Hint, m_pTex_Beam}) {
        if (t) t->release();
    }
    for (const char* s : kSounds) SoundEngine::instance().unloadEffect(s);
}

// ===========================================================================
// Initialisation
// ===========================================================================

bool Scene_Game_13::init() {
    // A failure here or in Make_Frame leaves init before the hint timer and the frame update are
    // scheduled.
    if (!Init_Common("Scene_Game_13::init", 0, false)) return false;
    for (const char* s : kSounds) SoundEngine::instance().preloadEffect(s);
    m_pBlocks = Make_List();
    m_pTouch_Cells = Make_List();
    // The textures come first because the teachers, the marker and the board cut their sprites
    // from them. The marker must exist before the move search at the end of init, and the virtual
    // board is filled from the finished start board.
    Load_Textures();
    Build_Background();
    Build_Teachers();
    Build_Hint_Marker();
    Build_Start_Board();
    MG13_SetVirtualBlock();
    if (!Make_Frame(100)) return false;
    schedule(&Scene_Game_13::MG13_UpdateCheckingHint, 1.f);
    scheduleUpdate();
    // The random start board can hold no move at all, in which case this call already clears it
    // and a new one falls in.
    MG13_CheckWholeBlock();
    MG13_CheckStreak();
    return true;
}

void Scene_Game_13::Load_Textures() {
    TextureCache& cache = TextureCache::instance();
    // Slots and names are parallel lists: entry i of one belongs to entry i of the other, and the
    // loop bound of 6 must follow both.
    Texture** slots[] = {&m_pTex_Block, &m_pTex_Item, &m_pTex_Bomb, &m_pTex_Teacher, &m_pTex_Hint, &m_pTex_Beam};
    const char* names[] = {kPicBlock, kPicItem, kPicBomb, kPicTeacher, kPicHint, kPicBeam};
    for (int i = 0; i < 6; ++i) {
        *slots[i] = cache.addImage(names[i]);
        // The scene holds its own reference, so the textures stay valid for blocks and beams
        // created much later in the game.
        if (*slots[i]) (*slots[i])->retain();
    }
}

void Scene_Game_13::Build_Background() {
    const Size win = Win();
    Add_Sprite(kPicBg, Rect(0, 0, 480, 649), Point(0.5f, 0.5f), Point(0.5f * win.width, 0.45f * win.height), 0);
    Add_Sprite(kPicTop, Rect(0, 0, 480, 138), Point(0.5f, 0.5f), Point(0.5f * win.width, 0.77f * win.height), 4);
}

void Scene_Game_13::Build_Teachers() {
    const Size win = Win();
    const float x[2] = {0.15f * win.width, win.width / 1.2f};
    for (int i = 0; i < 2; ++i) {
        Sprite* t = Sprite::createWithTexture(m_pTex_Teacher, Rect(kFaces[FACE_NORMAL][i].x, kFaces[FACE_NORMAL][i].y, 128, 120));
        // With the anchor at the feet, the endless squash to 95 % height moves the head and leaves
        // the feet in place.
        t->setAnchorPoint(Point(0.5f, 0.f));
        t->setPosition(x[i], 0.69f * win.height);
        t->setScaleX(m_fScale_X);
        t->setScaleY(m_fScale_Y);
        m_pPlay_Layer->addChild(t, 5, i == 0 ? TAG_TEACHER_LEFT : TAG_TEACHER_RIGHT);
        t->runAction(RepeatForever::create(Sequence::create(
            {ScaleTo::create(0.3f, m_fScale_X, m_fScale_Y), ScaleTo::create(0.3f, m_fScale_X, 0.95f * m_fScale_Y)})));
        m_pTeacher[i] = t;
    }
}

void Scene_Game_13::Build_Hint_Marker() {
    m_pHint = Sprite::createWithTexture(m_pTex_Hint, Rect(0, 0, 80, 80));
    m_pHint->setScaleX(m_fScale_X);
    m_pHint->setScaleY(m_fScale_Y);
    m_pHint->setVisible(false);
    m_pPlay_Layer->addChild(m_pHint, 2, TAG_HINT);
    // The fade runs on while the marker is hidden. Showing and hiding go through setVisible alone,
    // so the blinking need not be started or stopped.
    m_pHint->runAction(RepeatForever::create(Sequence::create({FadeOut::create(0.3f), FadeIn::create(0.3f)})));
}

void Scene_Game_13::Build_Start_Board() {
    for (int c = 0; c < COLS; ++c) {
        for (int r = 0; r < ROWS; ++r) {
            // Kinds 0-2 and 3-5 go to the two groups of the pattern. As no three cells of one
            // group stand in a line, the random draw within a group cannot make a line either.
            const int kind = Group_B(c, r) ? 3 + Draw(3) : Draw(3);
            m_pBoard[c][r] = New_Block(kind, c, r, Cell_Centre(c, r));
            // A touch is tested against these hidden cells, which stay put, and not against the
            // blocks, which slide and fall. The cell then leads to whatever block the board holds
            // there.
            MG13_TouchedB* cell = MG13_TouchedB::createTouchedB(c, r);
            cell->setTexture(m_pTex_Block);
            cell->setTextureRect(Rect(0, 0, 80, 80));
            // At 0.8 the box covers 64 of the picture's 80 units, so a touch close to the edge
            // between two blocks picks neither.
            cell->setScaleX(0.8f * m_fScale_X);
            cell->setScaleY(0.8f * m_fScale_Y);
            cell->setColor(Color3B(255, 0, 0));
            cell->setVisible(false);
            cell->setPosition(Cell_Centre(c, r));
            m_pPlay_Layer->addChild(cell, 100);
            m_pTouch_Cells->addObject(cell);
        }
    }
}

// ===========================================================================
// Per-frame update
// ===========================================================================

void Scene_Game_13::update(float dt) {
    (void)dt;
    if (Frame_State() == Scene_Game_UI::STATE_FINISHED) {
        runAction(Sequence::create({CallFunc::create(this, &Scene_Game_13::MG13_LastPang00),
                                    CallFunc::create(this, &Scene_Game_13::MG13_LastPang01),
                                    CallFunc::create(this, &Scene_Game_13::MG13_LastPang02),
                                    CallFunc::create(this, &Scene_Game_13::MG13_LastPang03)}));
    }
    // Leaving the bonus stage re-arms the flag, so the next bonus stage lays its board anew;
    // inside the stage the flag lets the clearing below run once.
    if (Stage() != Scene_Game_UI::BONUS_STAGE) {
        m_bBonus_Board = false;
        return;
    }
    if (m_bBonus_Board) return;
    MG13_RemoveAllBlock();
    m_bBonus_Board = true;
    // The refill that reads these positions waits for the shrink to end in a later frame, so they
    // may be drawn after the clearing has begun. Draw(5) gives 0-4.
    for (int& p : m_Bonus_Pos) p = Draw(5);
    m_bBonus_Items = false;
}

// ===========================================================================
// Callbacks
// ===========================================================================

void Scene_Game_13::ccTouchesBegan(const TouchSet& touches) {
    if (touches.empty() || !Playing()) return;
    // A touch starts the wait for the hint over again and ends the count of lines that leads to a
    // voice.
    m_bHint_Shown = false;
    m_Hint_Seconds = 0;
    m_Voice_Count = 0;
    m_pHint->setVisible(false);
    const Point at = m_pPlay_Layer->convertToNodeSpace(touches.front()->getLocation());
    const auto& cells = m_pTouch_Cells->objects();
    for (std::size_t i = cells.size(); i-- > 0;) {
        const auto* cell = static_cast<MG13_TouchedB*>(cells[i]);
        if (!cell->boundingBox().containsPoint(at)) continue;
        MG13_Block* b = Block_At(cell->m_Column, cell->m_Row);
        // A block that slides or falls, or an item already fired, takes no touch.
        if (!b || b->m_bMoving || b->m_bFired) continue;
        // An item needs no swap: the touch itself fires it, and Fire_Item drops the armed
        // selection.
        if (Is_Item(b->m_Kind)) {
            Fire_Item(b, true);
            continue;
        }
        // An armed selection outlives the lifted finger, so a second touch does not replace it.
        // Touch A, lift, then press its neighbour B and move slightly: the finger is now outside
        // A's box and over B, and the two swap.
        if (m_bArmed) continue;
        m_pSelected = b;
        m_Selected_Box = b->boundingBox();
        m_bArmed = true;
        return;
    }
}

void Scene_Game_13::ccTouchesMoved(const TouchSet& touches) {
    if (touches.empty() || !Playing() || !m_bArmed || !m_pSelected || m_pSelected->m_bMoving) return;
    const Point at = m_pPlay_Layer->convertToNodeSpace(touches.front()->getLocation());
    // The swap waits until the finger has left the box the block had when it was selected; small
    // movements within it do nothing.
    if (m_Selected_Box.containsPoint(at)) return;
    const auto& blocks = m_pBlocks->objects();
    for (std::size_t i = blocks.size(); i-- > 0;) {
        auto* b = static_cast<MG13_Block*>(blocks[i]);
        // Over a gap or a moving block nothing is decided and the selection stays armed. The first
        // resting block under the finger settles it: a neighbour is swapped, a diagonal or distant
        // one merely disarms.
        if (b->m_bMoving || !b->boundingBox().containsPoint(at)) continue;
        const MG13_Block* s = m_pSelected;
        if (MG13_IsAdjacent(s->m_Column, s->m_Row, b->m_Column, b->m_Row)) {
            // The scan only starts removals (nothing is freed before the swap).
            MG13_CheckStreak();
            // The end of the slides tests this cell, so it must be set before the swap starts.
            m_Swap_Target = Cell{b->m_Column, b->m_Row};
            MG13_SwapBlocks(s->m_Column, s->m_Row, b->m_Column, b->m_Row);
        }
        m_bArmed = false;
        return;
    }
}

// A lifted finger keeps the selection armed.
void Scene_Game_13::ccTouchesEnded(const TouchSet& touches) { (void)touches; }

void Scene_Game_13::Fever_Stage_Change(int stage, bool flag) {
    (void)stage;
    m_bFever_Flag = flag;
}

// ===========================================================================
// Board and swap
// ===========================================================================

Point Scene_Game_13::Cell_Centre(int c, int r) const {
    const Size win = Win();
    // Row 0 is the lowest. On a 480 x 800 window column 0 lies at x = 41.28 and column 5 at
    // 439.68. Rows beyond the board are valid here: the refill starts new blocks at row ROWS and
    // above.
    return Point(win.width * 0.086f + win.width * (0.166f * static_cast<float>(c)),
                 win.height * 0.129f + win.height * 0.1f * static_cast<float>(r));
}

// Cells off the board give null just as empty ones do. The walks along rows and columns rely on
// this to stop at the edge without a range test of their own.
MG13_Block* Scene_Game_13::Block_At(int c, int r) const { return On_Board(c, r) ? m_pBoard[c][r] : nullptr; }

// The distance is the sum of the column and row steps, so a diagonal (2) and the cell itself (0)
// are not adjacent.
bool Scene_Game_13::MG13_IsAdjacent(int c1, int r1, int c2, int r2) { return std::abs(c1 - c2) + std::abs(r1 - r2) == 1; }

// True when the cell holds a block; an empty cell or one off the board gives false.
bool Scene_Game_13::MG13_CheckNULL(int c, int r) const { return Block_At(c, r) != nullptr; }

// Items match nothing, not even their own kind, so they interrupt a line and cannot be part of
// one.
bool Scene_Game_13::MG13_CheckType(int kind, int c, int r) const {
    const MG13_Block* b = Block_At(c, r);
    return b && !Is_Item(b->m_Kind) && b->m_Kind == kind;
}

// The kind to match comes from the cell itself; an empty or off-board cell yields 0 and so fails
// the tests for more than 2.
int Scene_Game_13::MG13_StreakHorz(int c, int r) const {
    const MG13_Block* b = Block_At(c, r);
    return b ? Run(c, r, 1, 0, [this, b](int i, int j) { return MG13_CheckType(b->m_Kind, i, j); }) : 0;
}

int Scene_Game_13::MG13_StreakVert(int c, int r) const {
    const MG13_Block* b = Block_At(c, r);
    return b ? Run(c, r, 0, 1, [this, b](int i, int j) { return MG13_CheckType(b->m_Kind, i, j); }) : 0;
}

// Besides answering, this records where an item is due, for Item_Rule to use at the refill. With h
// = 4 and v = 1 the cell is marked for a row item, with h = 3 and v = 3 for a cross, and with h =
// 3 and v = 1 it makes a line without a mark. One cell per direction is remembered, so a later
// mark replaces an earlier one.
bool Scene_Game_13::MG13_IsStreak(int c, int r) {
    const int h = MG13_StreakHorz(c, r);
    const int v = MG13_StreakVert(c, r);
    if (h > 3) {
        m_Horz_Item = Cell{c, r};
        m_bHorz_Mark = true;
    }
    if (v > 3) {
        m_Vert_Item = Cell{c, r};
        m_bVert_Mark = true;
    }
    if (h > 2 && v > 2) {
        m_Horz_Item = m_Vert_Item = Cell{c, r};
        m_bCross_Mark = true;
    }
    return h > 2 || v > 2;
}

void Scene_Game_13::MG13_SwapBlocks(int c1, int r1, int c2, int r2) {
    // Two slides are started and each reports its end, so the test waits for both.
    m_Swap_Pending = 2;
    MG13_Block* a = Block_At(c1, r1);
    MG13_Block* b = Block_At(c2, r2);
    // The scan that precedes a swap may just have emptied one of the two cells; then nothing is
    // exchanged.
    if (!a || !b) return;
    Play(kSndSwap);
    // Kept as columns first, then rows: {c1, c2, r1, r2}. The slide back unpacks them in the same
    // order.
    m_Swap_Back[0] = c1;
    m_Swap_Back[1] = c2;
    m_Swap_Back[2] = r1;
    m_Swap_Back[3] = r2;
    m_Swap_First = Cell{c1, r1};
    // Board and blocks change places at once and the slides only catch up with them. A block's own
    // column and row must agree with its place in m_pBoard, since Slide and the settling take
    // their target from the block.
    a->m_Column = c2;
    a->m_Row = r2;
    b->m_Column = c1;
    b->m_Row = r1;
    m_pBoard[c1][r1] = b;
    m_pBoard[c2][r2] = a;
    Slide(a, true);
    Slide(b, true);
}

// The slide settles its block before the test, so a slide back that the test
// starts is not cut short by the end of the slide that brought it.
void Scene_Game_13::Slide(MG13_Block* block, bool tested) {
    // While this is set the block can neither be selected nor serve as a swap target.
    block->m_bMoving = true;
    MoveTo* move = MoveTo::create(m_fSwap_Time / 1.5f, Cell_Centre(block->m_Column, block->m_Row));
    CallFuncN* settle = CallFuncN::create(this, &Scene_Game_13::MG13_movingFinish);
    if (tested) {
        block->runAction(Sequence::create(
            {move, settle, CallFunc::create(this, &Scene_Game_13::MG13_SlidingCompleteHandler)}));
    } else {
        // The way back carries no test, as the swap has already been judged a miss.
        block->runAction(Sequence::create({move, settle}));
    }
}

void Scene_Game_13::MG13_SlidingCompleteHandler() {
    m_Check[0] = m_Swap_First;
    m_Check[1] = m_Swap_Target;
    MG13_CheckStreakLogic02();
}

void Scene_Game_13::MG13_CheckStreakLogic02() {
    // Of the two slides the first to end just counts down; the second finds 0 and runs the test,
    // when both blocks rest in their new cells.
    if (--m_Swap_Pending != 0) return;
    const Cell a = m_Check[0];
    const Cell b = m_Check[1];
    if (MG13_IsStreak(a.c, a.r) || MG13_IsStreak(b.c, b.r)) {
        // Both cells are tested again rather than reusing the result above: the || may have
        // skipped the second, and removing the first line has emptied cells that the second count
        // must not include. The repeated test also renews the item mark.
        if (MG13_IsStreak(a.c, a.r)) MG13_RemoveObject(a.c, a.r);
        if (MG13_IsStreak(b.c, b.r)) MG13_RemoveObject(b.c, b.r);
        return;
    }
    QV_LOGD(kTag, "MissMatching!!");
    MG13_TeacherStearingAtMe();
    const int c1 = m_Swap_Back[0], c2 = m_Swap_Back[1], r1 = m_Swap_Back[2], r2 = m_Swap_Back[3];
    MG13_Block* atFirst = Block_At(c1, r1);
    MG13_Block* atTarget = Block_At(c2, r2);
    // If something else has emptied one of the cells meanwhile, there is no pair to slide back and
    // no miss is reported.
    if (!atFirst || !atTarget) return;
    Report_Miss(0.f, 0.f);
    atFirst->m_Column = c2;
    atFirst->m_Row = r2;
    atTarget->m_Column = c1;
    atTarget->m_Row = r1;
    m_pBoard[c1][r1] = atTarget;
    m_pBoard[c2][r2] = atFirst;
    Slide(atFirst, false);
    Slide(atTarget, false);
}

void Scene_Game_13::MG13_RemoveObject(int c, int r) {
    MG13_Block* origin = Block_At(c, r);
    if (!origin) return;
    if (const MG13_Block* at = Block_At(m_Swap_Target.c, m_Swap_Target.r)) {
        const Point p = at->getPosition();
        Report_Hit(m_Point, p.x, p.y, 0.3f, 0, p.x, p.y);
        if (Stage() == Scene_Game_UI::BONUS_STAGE) Report_Bonus_Taken();
    }
    const int k = origin->m_Kind;
    // The whole line is collected before Shrink_Away empties cells, as the counts and walks below
    // still read the board. The block at (c, r) goes in once although it belongs to both arms: a
    // cross of 3 by 3 gives 5 blocks. An arm shorter than three stays on the board.
    std::vector<MG13_Block*> line{origin};
    if (MG13_StreakHorz(c, r) > 2) {
        for (int i = c - 1; MG13_CheckType(k, i, r); --i) line.push_back(m_pBoard[i][r]);
        for (int i = c + 1; MG13_CheckType(k, i, r); ++i) line.push_back(m_pBoard[i][r]);
    }
    if (MG13_StreakVert(c, r) > 2) {
        for (int i = r - 1; MG13_CheckType(k, c, i); --i) line.push_back(m_pBoard[c][i]);
        for (int i = r + 1; MG13_CheckType(k, c, i); ++i) line.push_back(m_pBoard[c][i]);
    }
    Shrink_Away(line, true);
}

// Takes blocks off the board in two steps: the cell is free at once for scans and refills, while
// the block lives on until its shrink ends. An empty list starts no refill, because that hangs on
// the last block.
void Scene_Game_13::Shrink_Away(const std::vector<MG13_Block*>& blocks, bool burst) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        MG13_Block* b = blocks[i];
        // The cell is cleared just when it still names this block, so a successor that has taken
        // the place is left alone.
        if (On_Board(b->m_Column, b->m_Row) && m_pBoard[b->m_Column][b->m_Row] == b) {
            m_pBoard[b->m_Column][b->m_Row] = nullptr;
        }
        if (burst) Burst(b->getPositionX(), b->getPositionY());
        const bool last = i + 1 == blocks.size();
        // One call: taking the block off the layer stops its own sequence.
        b->runAction(Sequence::create({ScaleTo::create(m_fRemove_Time, 0.f), CallFuncN::create([this, last](Node* n) {
                                           MG13_RemoveBlock02(n);
                                           if (last) MG13_ProcessFalling();
                                       })}));
    }
}

void Scene_Game_13::MG13_RemoveBlock02(Node* node) {
    auto* b = static_cast<MG13_Block*>(node);
    // Nothing may keep naming a block that is gone.
    if (b == m_pSelected) m_pSelected = nullptr;
    // The shrink takes time and a refill may already have put another block into this cell, so
    // ownership is checked again here.
    if (On_Board(b->m_Column, b->m_Row) && m_pBoard[b->m_Column][b->m_Row] == b) {
        m_pBoard[b->m_Column][b->m_Row] = nullptr;
    }
    Remove_Object(m_pBlocks, node);
}

void Scene_Game_13::MG13_movingFinish(Node* node) {
    auto* b = static_cast<MG13_Block*>(node);
    b->m_bMoving = false;
    // Snaps to the exact centre of the cell the block now belongs to, whatever fraction the
    // movement left.
    b->setPosition(Cell_Centre(b->m_Column, b->m_Row));
}

void Scene_Game_13::Set_Faces(int face) {
    for (int i = 0; i < 2; ++i) {
        m_pTeacher[i]->setTextureRect(Rect(kFaces[face][i].x, kFaces[face][i].y, 128, 120));
        m_pTeacher[i]->setAnchorPoint(Point(0.5f, 0.f));
    }
}

void Scene_Game_13::MG13_TeacherSmileAtMe() {
    // Both figures change together. The return to the normal face is a delayed action on the
    // scene, so the caller goes on at once.
    Set_Faces(FACE_SMILE);
    runAction(Sequence::create(
        {DelayTime::create(0.5f), CallFunc::create(this, &Scene_Game_13::MG13_ChangeFaceNormal)}));
}

void Scene_Game_13::MG13_TeacherStearingAtMe() {
    Set_Faces(FACE_STARING);
    runAction(Sequence::create(
        {DelayTime::create(0.5f), CallFunc::create(this, &Scene_Game_13::MG13_ChangeFaceNormal)}));
}

void Scene_Game_13::MG13_ChangeFaceNormal() { Set_Faces(FACE_NORMAL); }

void Scene_Game_13::Burst(float x, float y) {
    if (m_pUI) m_pUI->Correct_Effect(x, y, 0);
}

// ===========================================================================
// Blocks
// ===========================================================================

MG13_Block* Scene_Game_13::New_Block(int kind, int c, int r, const Point& at) {
    MG13_Block* b = MG13_Block::createBlock(kind, c, r);
    Show_Kind(b, kind);
    b->setScaleX(m_fScale_X);
    b->setScaleY(m_fScale_Y);
    b->setPosition(at);
    m_pPlay_Layer->addChild(b, 1);
    m_pBlocks->addObject(b);
    return b;
}

void Scene_Game_13::Show_Kind(MG13_Block* block, int kind) const {
    Texture* tex = m_pTex_Item;
    Rect rect(0, 0, 80, 80);
    if (Is_Normal(kind)) {
        tex = m_pTex_Block;
        // The sheet holds four pictures per row: kind 3 lies at (240, 0), kind 4 at (0, 80) and
        // kind 5 at (80, 80).
        rect.origin = Point(80.f * static_cast<float>(kind % 4), 80.f * static_cast<float>(kind / 4));
    } else if (kind == KIND_CROSS) {
        rect.origin = Point(0, 80);
    } else if (kind == KIND_VERT) {
        rect.origin = Point(80, 0);
    } else if (kind == KIND_BOMB) {
        tex = m_pTex_Bomb;
    } else if (kind != KIND_HORZ) {
        // A kind without a picture is logged and the block keeps the look it had. KIND_HORZ passes
        // this test and uses the default rectangle at the origin of the item sheet.
        QV_LOGE(kTag, "Scene_Game_13: no picture for kind %d", kind);
        return;
    }
    block->setTexture(tex);
    block->setTextureRect(rect);
}

void Scene_Game_13::Make_Item(MG13_Block* block, int kind) {
    Show_Kind(block, kind);
    block->m_Kind = kind;
    // The endless pulse between full and half size tells an item apart from an ordinary block.
    block->runAction(RepeatForever::create(Sequence::create(
        {ScaleTo::create(0.3f, m_fScale_X, m_fScale_Y), ScaleTo::create(0.3f, 0.5f * m_fScale_X, 0.5f * m_fScale_Y)})));
}

void Scene_Game_13::Make_Bomb(MG13_Block* block) {
    block->m_Kind = KIND_BOMB;
    Show_Kind(block, KIND_BOMB);
    Animation* frames = Animation::create();
    for (int i = 0; i < 4; ++i) frames->addSpriteFrameWithTexture(m_pTex_Bomb, Rect(80.f * i, 0, 80, 70));
    // Four frames of 0.08 s make a loop of 0.32 s.
    frames->setDelayPerUnit(0.08f);
    block->runAction(RepeatForever::create(Animate::create(frames)));
}

// Replaces the whole board by the given kinds; a value that is neither a normal kind nor an item
// leaves its cell empty. The stored clean and searched boards need no reset, because they are
// compared by content before they are used.
void Scene_Game_13::Set_Board(const int (&kinds)[COLS][ROWS]) {
    while (m_pBlocks->count() > 0) Remove_Object(m_pBlocks, static_cast<Node*>(m_pBlocks->lastObject()));
    // Selection, marks and counters refer to the board that has just been removed and must not
    // carry over.
    m_pSelected = nullptr;
    m_bArmed = m_bHorz_Mark = m_bVert_Mark = m_bCross_Mark = false;
    m_Swap_Pending = m_Falls_Pending = 0;
    for (int c = 0; c < COLS; ++c) {
        for (int r = 0; r < ROWS; ++r) {
            const int kind = kinds[c][r];
            m_pBoard[c][r] = nullptr;
            if (!Is_Normal(kind) && !Is_Item(kind)) continue;
            // Items start as a plain block of kind 0 and are turned into their real kind right
            // after.
            MG13_Block* b = New_Block(Is_Normal(kind) ? kind : 0, c, r, Cell_Centre(c, r));
            if (kind == KIND_BOMB) {
                Make_Bomb(b);
            } else if (Is_Item(kind)) {
                Make_Item(b, kind);
            }
            m_pBoard[c][r] = b;
        }
    }
    MG13_SetVirtualBlock();
}

// ===========================================================================
// Refill and cascades
// ===========================================================================

int Scene_Game_13::Pattern_Kind(int c, int r) const { return Group_B(c, r) ? 3 + Draw(3) : Draw(3); }

// Turns the block that comes to rest in a marked cell into the item earned there, whether it fell
// from above in the column or is new. The cross is asked first: a cell with h = 4 and v = 3
// carries the row mark as well, and clearing all three marks keeps it to one item.
void Scene_Game_13::Item_Rule(MG13_Block* block, int c, int r) {
    const Cell here{c, r};
    int kind;
    if (m_bCross_Mark && m_Horz_Item == here && m_Vert_Item == here) {
        kind = KIND_CROSS;
        m_bCross_Mark = m_bHorz_Mark = m_bVert_Mark = false;
    } else if (m_bHorz_Mark && m_Horz_Item == here) {
        kind = KIND_HORZ;
        m_bHorz_Mark = m_bCross_Mark = false;
    } else if (m_bVert_Mark && m_Vert_Item == here) {
        kind = KIND_VERT;
        m_bVert_Mark = m_bCross_Mark = false;
    } else {
        return;
    }
    Play(kSndItemMade);
    Make_Item(block, kind);
}

void Scene_Game_13::Fall(MG13_Block* block, int c, int r, int rows, bool fresh) {
    // A block still falling when a cell below it empties gets one new fall to its new cell. Left
    // running, the old one would settle the block and clear m_bMoving too early.
    block->stopActionByTag(ACTION_FALL);
    // The time grows with the rows, so blocks fall at one speed however far they go.
    MoveTo* drop = MoveTo::create(m_fFall_Time / 1.5f * static_cast<float>(rows), Cell_Centre(c, r));
    ScaleTo* squash = ScaleTo::create(0.09f, m_fScale_X, 0.8f * m_fScale_Y);
    ScaleTo* back = ScaleTo::create(0.09f, m_fScale_X, m_fScale_Y);
    CallFuncN* settle = CallFuncN::create(this, &Scene_Game_13::MG13_movingFinish);
    CallFunc* landed = CallFunc::create(this, &Scene_Game_13::MG13_setTouchEnable);
    // New blocks alone scan for lines. That is enough, because a column with a gap receives at
    // least one new block. Each of them falls as many rows as the column had gaps, which no older
    // block in it exceeds.
    Sequence* fall = fresh ? Sequence::create({drop, squash, back, landed, settle,
                                               CallFunc::create(this, &Scene_Game_13::MG13_CheckStreak)})
                           : Sequence::create({drop, squash, back, settle, landed});
    fall->setTag(ACTION_FALL);
    block->runAction(fall);
}

void Scene_Game_13::MG13_ProcessFalling() {
    // After the end the falls are shortened: a drop of 6 rows then takes 0.04 / 1.5 * 6 = 0.16 s.
    if (Frame_State() == Scene_Game_UI::STATE_FINISHED) m_fFall_Time = 0.04f;
    m_Falls_Pending = 0;
    const int stage = Stage();
    // The first refill of a bonus stage lays the two-group pattern; once its items are laid, later
    // refills of the stage draw at random. The pattern goes before a pending fixed board.
    const bool pattern = stage == Scene_Game_UI::BONUS_STAGE && !m_bBonus_Items;
    const bool fixed = !pattern && m_bNew_Board;
    // A leftover mark would turn a block of a laid-out board into an item and spoil the layout.
    if (pattern || fixed) m_bCross_Mark = m_bHorz_Mark = m_bVert_Mark = false;
    int made = 0;
    for (int c = 0; c < COLS; ++c) {
        int n = 0;
        for (int r = 0; r < ROWS; ++r) {
            if (m_pBoard[c][r]) continue;
            // Working upwards, each gap takes the nearest block above it, which moves the gap up.
            // With cells 1 and 2 empty, the blocks of rows 3, 4 and 5 go to 1, 2 and 3, and rows 4
            // and 5 are left for new blocks.
            int k = r + 1;
            while (k < ROWS && !m_pBoard[c][k]) ++k;
            if (k < ROWS) {
                MG13_Block* b = m_pBoard[c][k];
                Item_Rule(b, c, r);
                b->m_Column = c;
                b->m_Row = r;
                m_pBoard[c][r] = b;
                m_pBoard[c][k] = nullptr;
                b->m_bMoving = true;
                Fall(b, c, r, k - r, false);
            } else {
                // Random refills use kinds 0-3 before stage 2 and 0-4 from then on; kind 5 comes
                // from the two-group pattern.
                const int kind = pattern ? Pattern_Kind(c, r)
                                 : fixed ? NEW_BOARD[c][r]
                                         : Draw(stage >= 2 ? 5 : 4);
                // New blocks queue above the board, one row higher for each already made in this
                // column. With rows 4 and 5 empty they start at rows 6 and 7, and both fall 2
                // rows, so they come down as a stack.
                MG13_Block* b = New_Block(kind, c, r, Cell_Centre(c, ROWS + n));
                if (Draw(10000) <= m_Special_Rate && stage != Scene_Game_UI::BONUS_STAGE && !fixed) Make_Bomb(b);
                Item_Rule(b, c, r);
                b->m_bMoving = true;
                m_pBoard[c][r] = b;
                Fall(b, c, r, ROWS + n - r, true);
                ++n;
                ++made;
            }
            ++m_Falls_Pending;
        }
    }
    if (pattern) Lay_Bonus_Items();
    // The request for the fixed board is dropped after a refill that really made blocks; one that
    // finds no gap leaves it for the next.
    if (fixed && made > 0) m_bNew_Board = false;
}

void Scene_Game_13::Lay_Bonus_Items() {
    // Either each column gets one item that clears columns, or each row gets one that clears rows,
    // so the six together reach the whole board.
    const bool vertical = Draw(2) == 0;
    for (int i = 0; i < 6; ++i) {
        const int p = m_Bonus_Pos[i];
        MG13_Block* b = vertical ? Block_At(i, p) : Block_At(p, i);
        if (!b) continue;
        Make_Item(b, vertical ? KIND_VERT : KIND_HORZ);
    }
    m_bBonus_Items = true;
}

void Scene_Game_13::MG13_setTouchEnable() {
    setTouchEnabled(true);
    if (--m_Falls_Pending != 0) MG13_CheckWholeBlock();
    // A landing drops the selection, as the block armed before may have moved or gone.
    m_bArmed = false;
}

void Scene_Game_13::Board_Kinds(int (&kinds)[COLS][ROWS]) const {
    for (int c = 0; c < COLS; ++c) {
        // Gaps are written as EMPTY, so a board with a gap is not taken for a full one when two
        // boards are compared.
        for (int r = 0; r < ROWS; ++r) kinds[c][r] = m_pBoard[c][r] ? m_pBoard[c][r]->m_Kind : EMPTY;
    }
}

// A scan that finds no line changes nothing but the voices, whose draws
// follow the voice counter alone: on a board scanned clean before, only the
// voice rule runs, column by column as the scan would run it.
void Scene_Game_13::MG13_CheckStreak() {
    int kinds[COLS][ROWS];
    Board_Kinds(kinds);
    if (m_bClean_Kinds && std::memcmp(kinds, m_Clean_Kinds, sizeof kinds) == 0) {
        for (int c = 0; c < COLS; ++c) Voice();
        return;
    }
    bool found = false;
    // The order decides where an item appears: a row line of four in columns 1-4 is met first at
    // column 4, which gets the mark. A column line is met at its lowest cell.
    for (int c = COLS - 1; c >= 0; --c) {
        for (int r = 0; r < ROWS; ++r) {
            if (m_pBoard[c][r] && MG13_IsStreak(c, r)) {
                // The removal empties the cells at once, so the rest of the same line is not found
                // again and the line counts once.
                MG13_RemoveObject(c, r);
                ++m_Voice_Count;
                found = true;
            }
        }
        Voice();
    }
    // The copy was taken before any removal, so it is kept for comparison just when the scan
    // changed nothing.
    m_bClean_Kinds = !found;
    if (!found) std::memcpy(m_Clean_Kinds, kinds, sizeof kinds);
}

void Scene_Game_13::Voice() {
    const char* voice = nullptr;
    // Four or more lines bring the voice without a draw; one to three take a chance from the
    // tables. Without a voice the count stays, so the next column of the scan draws again, while a
    // voice sets it back to 0.
    if (m_Voice_Count > 3) {
        voice = kSndSweet;
    } else if (m_Voice_Count >= 1) {
        const int r = Draw(10001);
        if (r <= kDeli_Up_To[m_Voice_Count - 1]) {
            voice = kSndDeli;
        } else if (r <= kSweet_Up_To[m_Voice_Count - 1]) {
            voice = kSndSweet;
        }
    }
    if (!voice) return;
    Play(voice);
    m_Voice_Count = 0;
}

// Clears the board for a bonus stage or after a dead board. The end of the last shrink starts the
// refill, which decides which kind of board falls in. The clearing is reported as one hit in the
// middle of the screen.
void Scene_Game_13::MG13_RemoveAllBlock() {
    m_pSelected = nullptr;
    m_Hint_Seconds = 0;
    const Size win = Win();
    Report_Hit(m_Point, 0.5f * win.width, 0.5f * win.height, 0.3f, 0, 0.5f * win.width, 0.5f * win.height);
    std::vector<MG13_Block*> all;
    for (int c = 0; c < COLS; ++c) {
        for (int r = 0; r < ROWS; ++r) {
            if (m_pBoard[c][r]) all.push_back(m_pBoard[c][r]);
        }
    }
    Shrink_Away(all, false);
}

// ===========================================================================
// Items
// ===========================================================================

void Scene_Game_13::Fire_Item(MG13_Block* item, bool tapped) {
    // The cell is read before the removal, since the walk below starts from it.
    const int c = item->m_Column, r = item->m_Row;
    const int kind = item->m_Kind;
    // An item that another item's walk has taken is gone without firing.
    if (Block_At(c, r) != item || item->m_bMoving || item->m_bFired || !Is_Item(kind)) return;
    if (tapped && kind == KIND_BOMB) Report_Special();
    if (tapped) m_bArmed = false;
    // The item stays on screen while it shrinks; this flag keeps another touch or the final passes
    // from firing it again.
    item->m_bFired = true;
    if (Stage() == Scene_Game_UI::BONUS_STAGE) Report_Bonus_Taken();
    const Point at = item->getPosition();
    // A cross doubles the base points, a bomb adds 5 and a line item adds 10: with a base of 20
    // that is 40, 25 and 30.
    const int points = kind == KIND_CROSS ? 2 * m_Point : kind == KIND_BOMB ? m_Point + 5 : m_Point + 10;
    Report_Hit(points, at.x, at.y, 0.3f, -1);
    Play(kind == KIND_BOMB ? kSndBomb : kSndLineUse);
    MG13_TeacherSmileAtMe();
    switch (kind) {
        case KIND_CROSS:
            MG13_RemoveHorzVertObject(c, r);
            MG13_Effect(2, at.x, at.y);
            break;
        case KIND_HORZ:
            MG13_Effect(0, at.x, at.y);
            MG13_RemoveHorzObject(c, r);
            break;
        case KIND_VERT:
            MG13_Effect(1, at.x, at.y);
            MG13_RemoveVertObject(c, r);
            break;
        default:
            // The removal has already emptied the cells, so the neighbours can drop at once while
            // the blocks hit are still shrinking.
            MG13_RemoveObjectBomb(c, r);
            MG13_ProcessFalling();
            return;
    }
    CallFunc* refill = CallFunc::create(this, &Scene_Game_13::MG13_ProcessFalling);
    if (tapped) {
        // A touched line item waits until the beam, which stands for 0.2 s, begins to close; in
        // the final passes the refill is not held back.
        runAction(Sequence::create({DelayTime::create(0.21f), refill}));
    } else {
        runAction(refill);
    }
}

// Lists the centre first, then the blocks an item takes, other items included. The centre cell
// must hold a block, which the callers check. From column 2 of a full row at rest the order is 2,
// 1, 0, 3, 4, 5.
std::vector<MG13_Block*> Scene_Game_13::Walk(int c, int r, bool row, bool column, bool square) const {
    std::vector<MG13_Block*> list{m_pBoard[c][r]};
    // A further cell while the block listed last is not moving; false ends the direction.
    auto take = [&](int cc, int rr) {
        // A moving block is still taken itself, but nothing is added behind it.
        if (list.back()->m_bMoving) return false;
        MG13_Block* b = Block_At(cc, rr);
        if (!b) return false;
        list.push_back(b);
        return true;
    };
    if (row) {
        for (int i = c - 1; i >= 0 && take(i, r); --i) {}
        for (int i = c + 1; i < COLS && take(i, r); ++i) {}
    }
    if (column) {
        for (int i = r - 1; i >= 0 && take(c, i); --i) {}
        for (int i = r + 1; i < ROWS && take(c, i); ++i) {}
    }
    if (square) {
        const int around[8][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        // The result is ignored here, so a missing neighbour is passed over and the others are
        // still tried. In the corner (0, 0) of a full board at rest this takes (1, 0), (0, 1) and
        // (1, 1), four blocks with the centre.
        for (const auto& d : around) take(c + d[0], r + d[1]);
    }
    return list;
}

void Scene_Game_13::MG13_RemoveHorzObject(int c, int r) {
    if (Block_At(c, r)) Shrink_Away(Walk(c, r, true, false, false), true);
}

void Scene_Game_13::MG13_RemoveVertObject(int c, int r) {
    if (Block_At(c, r)) Shrink_Away(Walk(c, r, false, true, false), true);
}

void Scene_Game_13::MG13_RemoveHorzVertObject(int c, int r) {
    if (Block_At(c, r)) Shrink_Away(Walk(c, r, true, true, false), true);
}

void Scene_Game_13::MG13_RemoveObjectBomb(int c, int r) {
    if (Block_At(c, r)) Shrink_Away(Walk(c, r, false, false, true), true);
}

// Kind 0 draws a beam along the row, kind 1 along the column, and kind 2 both.
void Scene_Game_13::MG13_Effect(int kind, float x, float y) {
    for (int i = 0; i < (kind == 2 ? 2 : 1); ++i) {
        Sprite* beam = Sprite::createWithTexture(m_pTex_Beam, Rect(0, 0, 120, 20));
        // The 120 x 20 picture becomes 960 x 80 before the screen scale: one block high and long
        // enough to run across the board.
        beam->setScaleX(8.f * m_fScale_X);
        beam->setScaleY(4.f * m_fScale_Y);
        beam->setPosition(x, y);
        if (kind == 1 || i == 1) beam->setRotation(90.f);
        m_pPlay_Layer->addChild(beam, 2);
        beam->runAction(Sequence::create({DelayTime::create(0.2f), ScaleTo::create(0.2f, 6.f * m_fScale_X, 0.f),
                                          CallFuncN::create(this, &Scene_Game_13::MG13_RemoveEffect)}));
    }
}

void Scene_Game_13::MG13_RemoveEffect(Node* node) { node->removeFromParentAndCleanup(true); }

void Scene_Game_13::Last_Pang_Pass(int kind) {
    // Firing never frees a block (removals end in later frames), so the
    // snapshot stays valid; what a walk has taken meanwhile no longer fires.
    std::vector<MG13_Block*> items;
    const auto& all = m_pBlocks->objects();
    for (std::size_t i = all.size(); i-- > 0;) {
        auto* b = static_cast<MG13_Block*>(all[i]);
        // Blocks already shrinking are still in the list and may be picked here; Fire_Item turns
        // them away because the board no longer names them.
        if (b->m_Kind == kind && !b->m_bMoving && !b->m_bFired) items.push_back(b);
    }
    for (MG13_Block* b : items) Fire_Item(b, false);
}

// The passes run as crosses, rows, columns and bombs, so an item swept up by an earlier pass does
// not fire in its own.
void Scene_Game_13::MG13_LastPang00() { Last_Pang_Pass(KIND_CROSS); }
void Scene_Game_13::MG13_LastPang01() { Last_Pang_Pass(KIND_HORZ); }
void Scene_Game_13::MG13_LastPang02() { Last_Pang_Pass(KIND_VERT); }
void Scene_Game_13::MG13_LastPang03() { Last_Pang_Pass(KIND_BOMB); }

// ===========================================================================
// Hint and reshuffle
// ===========================================================================

void Scene_Game_13::MG13_UpdateCheckingHint(float dt) {
    (void)dt;
    if (m_bHint_Shown) return;
    // Called once a second and set back by a touch, so the hint comes on the third call, between
    // two and three seconds after the last touch.
    if (++m_Hint_Seconds < 3) return;
    m_Hint_Seconds = 0;
    // Must be set before the search, which moves the marker only while this flag is on.
    m_bHint_Shown = true;
    MG13_CheckWholeBlock();
}

void Scene_Game_13::MG13_SetVirtualBlock() {
    for (int c = 0; c < COLS; ++c) {
        for (int r = 0; r < ROWS; ++r) {
            // An empty cell keeps the kind it held last, so a search during a removal still reads
            // a kind there.
            if (m_pBoard[c][r]) m_Virtual[c][r] = m_pBoard[c][r]->m_Kind;
        }
    }
}

bool Scene_Game_13::MG13_VirtualCheckType(int kind, int c, int r) const {
    return On_Board(c, r) && m_Virtual[c][r] == kind;
}

int Scene_Game_13::MG13_VirtualStreakHorz(int c, int r) const {
    if (!On_Board(c, r)) return 0;
    const int k = m_Virtual[c][r];
    return Run(c, r, 1, 0, [this, k](int i, int j) { return MG13_VirtualCheckType(k, i, j); });
}

int Scene_Game_13::MG13_VirtualStreakVert(int c, int r) const {
    if (!On_Board(c, r)) return 0;
    const int k = m_Virtual[c][r];
    return Run(c, r, 0, 1, [this, k](int i, int j) { return MG13_VirtualCheckType(k, i, j); });
}

// Works on plain kinds and records no item mark, unlike MG13_IsStreak, so trials leave the real
// board and its refill untouched.
bool Scene_Game_13::MG13_VirtualIsStreak(int c, int r) const {
    return MG13_VirtualStreakHorz(c, r) > 2 || MG13_VirtualStreakVert(c, r) > 2;
}

void Scene_Game_13::Swap_Virtual(int c1, int r1, int c2, int r2) {
    const int k = m_Virtual[c1][r1];
    m_Virtual[c1][r1] = m_Virtual[c2][r2];
    m_Virtual[c2][r2] = k;
}

void Scene_Game_13::Mark(const MG13_Block* block) {
    // An item has no picture on the marker sheet, so the marker keeps its last one and merely
    // moves there.
    if (Is_Normal(block->m_Kind)) {
        m_pHint->setTextureRect(Rect(80.f * static_cast<float>(block->m_Kind % 4),
                                     80.f * static_cast<float>(block->m_Kind / 4), 80, 80));
    }
    m_pHint->setVisible(true);
    m_pHint->setPosition(block->getPosition());
}

// The moves depend on the virtual board alone: a search of the virtual board
// searched last takes its moves again. While the hint is shown each move
// marks its blocks anew, on the blocks the board holds now, in search order:
// the marker ends on the last block marked (a move whose cells are empty
// marks nothing).
bool Scene_Game_13::Find_Moves(bool* searched) {
    MG13_SetVirtualBlock();
    *searched = !m_bSearched || std::memcmp(m_Virtual, m_Searched, sizeof m_Virtual) != 0;
    if (*searched) {
        // The result is stored with the board it belongs to, so a repeated search of the same
        // kinds costs one comparison.
        std::memcpy(m_Searched, m_Virtual, sizeof m_Virtual);
        Search_Moves(m_Searched_Moves);
        m_bSearched = true;
    }
    if (m_bHint_Shown) {
        for (const Move& move : m_Searched_Moves) Mark_Move(move);
    }
    return !m_Searched_Moves.empty();
}

// Every trial, columns 0-5, rows 0-5, neighbours right, left, below, above,
// whose swap makes a line. The board does not change meanwhile, so one copy
// serves every trial.
void Scene_Game_13::Search_Moves(std::vector<Move>& moves) {
    moves.clear();
    // A pair is tried from both of its cells, which makes 120 trials for the 60 neighbouring pairs
    // of a 6 x 6 board.
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
    for (int e = 0; e < COLS; ++e) {
        for (int f = 0; f < ROWS; ++f) {
            for (const auto& step : steps) {
                const int nc = e + step[0], nr = f + step[1];
                if (!On_Board(nc, nr)) continue;
                Swap_Virtual(e, f, nc, nr);
                const bool lineHere = MG13_VirtualIsStreak(e, f);
                const bool lineThere = MG13_VirtualIsStreak(nc, nr);
                // The same exchange again restores the grid, so the next trial starts from the
                // true board.
                Swap_Virtual(e, f, nc, nr);
                if (lineHere || lineThere) moves.push_back(Move{Cell{e, f}, Cell{nc, nr}, lineHere, lineThere});
            }
        }
    }
}

void Scene_Game_13::Mark_Move(const Move& move) {
    // The flags are crossed on purpose: a line that forms at the second cell is completed by the
    // block now standing at the first, so that is the one to mark, and the other way round.
    if (MG13_Block* b = m_pBoard[move.at.c][move.at.r]; b && move.line_with) Mark(b);
    if (MG13_Block* b = m_pBoard[move.with.c][move.with.r]; b && move.line_at) Mark(b);
}

void Scene_Game_13::MG13_CheckWholeBlock() {
    bool found = false;
    for (const auto& column : m_pBoard) {
        // An item counts as a possible move, since a touch fires it without any line.
        for (const MG13_Block* b : column) found = found || (b && Is_Item(b->m_Kind));
    }
    bool searched = false;
    const bool item = found;
    // The search stands on the left so that it runs even when an item was found; it also places
    // the hint marker.
    found = Find_Moves(&searched) || found;
    if (found) {
        // The landings of one refill search an unchanged board one after
        // another in the same frame: its line is written once.
        const unsigned long frame = Director::instance().getTotalFrames();
        if (searched || frame != m_Found_Frame || item != m_bFound_Item) QV_LOGD(kTag, "아직 찾을 블럭이 있어요");
        m_Found_Frame = frame;
        m_bFound_Item = item;
        m_Dead_Boards = 0;
        return;
    }
    QV_LOGD(kTag, "매칭 블럭 없음 판 갈이 시작");
    // A dead board is cleared and drawn anew at random, and the landings check it again. Once more
    // than RESHUFFLE_TRIES of them come in a row, the next refill lays NEW_BOARD, which holds a
    // move. This is set before the clearing because the refill that follows reads it.
    if (++m_Dead_Boards > RESHUFFLE_TRIES) m_bNew_Board = true;
    MG13_RemoveAllBlock();
}
