/*
 * Runs a drinks stand where each customer orders a cup, a drink and perhaps a topping, and the
 * player taps them in that order. Customer_In brings a customer, Callback_Customer_In_End opens
 * the input, and touches lead to Step_Correct or Miss. Order_Complete closes the input again and,
 * after a short delay, the next customer comes. m_Cook_Recipe_Index is the current step for taps,
 * swipes, highlights and the automatic preparation that updateTime_Fever plays. m_bCustomer_Ready,
 * m_bMiss_Lock and m_bCook_Auto decide whether touches count.
 */
#include "Scene_Game_00.h"

#include <cstdio>
#include <cstring>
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
#include "engine/TintTo.h"
#include "engine/Touch.h"

namespace {
const char* const kTag = "QV";
const char* const kIngredients = "MG_01_Obj_01(120x116).png";
const char* const kHighlights = "MG_01_Obj_01_Select(120x116).png";
const char* const kMarker = "MG_01_Item_01(64x70).png";
const char* const kCha1 = "MG_01_Cha_01(204x256).png";
const char* const kCha2 = "MG_01_Cha_02(204x256).png";

const char* const kCup_Sheets[5] = {"MG_01_Cup_01(128x128).png", "MG_01_Cup_02(128x128).png",
                                    "MG_01_Cup_03(128x128).png", "MG_01_Cup_04(128x128).png",
                                    "MG_01_Cup_05(128x128).png"};
// The recipe in each 128 x 128 cell of the cup sheets, row by row; -1 empty.
const int kCup_Cells[5][16] = {
    {66, 0, 1, 2, 9, 10, 11, 18, 19, 20, 21, 22, 23, 24, 25, 26},
    {27, 28, 29, 30, 31, 32, 33, 34, 35, 67, 3, 4, 5, 12, 13, 14},
    {42, 43, 44, 45, 46, 47, 36, 37, 38, 39, 40, 41, 68, 6, 7, 8},
    {15, 16, 17, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 48},
    {-1, 49, 50, 51, 52, 53, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};

const char* const kStep_Sounds[3] = {"SOUND_cup.wav", "SOUND_juice.wav", "SOUND_toping.wav"};

// The sheet has four cells to a row: ingredient 7 is column 3 of row 1, at x 360, y 116.
engine::Rect Ingredient_Rect(int i) {
    return engine::Rect(120.f * static_cast<float>(i % 4), 116.f * static_cast<float>(i / 4), 120, 116);
}

// Sheet and cell of a recipe's picture; false when it has none.
bool Recipe_Picture(int recipe, const char** sheet, engine::Rect* rect) {
    // Recipe 35 is cell 8 of the second sheet, so its rectangle starts at x 0, y 256. Callers must
    // rule out negative recipes first, because -1 would match an empty cell. Without a match the
    // outputs stay untouched.
    for (int s = 0; s < 5; ++s)
        for (int c = 0; c < 16; ++c)
            if (kCup_Cells[s][c] == recipe) {
                *sheet = kCup_Sheets[s];
                *rect = engine::Rect(128.f * static_cast<float>(c % 4), 128.f * static_cast<float>(c / 4), 128, 128);
                return true;
            }
    return false;
}

// Nests the steps in pairs, so A, B, C becomes ((A, B), C). The list must not be empty, since the
// first step is taken without a check.
engine::FiniteTimeAction* Chain(const std::vector<engine::FiniteTimeAction*>& steps) {
    engine::FiniteTimeAction* all = steps.front();
    for (std::size_t i = 1; i < steps.size(); ++i) all = engine::Sequence::createWithTwoActions(all, steps[i]);
    return all;
}

// The cast holds because a chain of two steps is a Sequence, which is an ActionInterval. Each call
// builds a new action, as one action cannot serve several sprites.
engine::Action* Blink() {
    return engine::RepeatForever::create(static_cast<engine::ActionInterval*>(
        Chain({engine::TintTo::create(0.3f, 0, 0, 0), engine::TintTo::create(0.3f, 255, 255, 255)})));
}
}  // namespace

Scene_Game_00* Scene_Game_00::create() { return engine::createObject<Scene_Game_00>(); }

// False as long as there is no m_pGame_UI, so it can be asked before init has created it.
bool Scene_Game_00::Is_Bonus() const { return m_pGame_UI && m_pGame_UI->m_Fever_Stage == Scene_Game_UI::BONUS_STAGE; }

// Fills a grid three wide from the top left corner, given as fractions of the window. Rows are
// subtracted because y grows upwards: place 7 lies one column (110) right and two rows (210) down,
// before scaling.
engine::Point Scene_Game_00::Ingredient_Place(int i, float x0, float y0) const {
    const engine::Size& win = engine::Director::instance().getWinSize();
    return engine::Point(x0 * win.width + static_cast<float>(i % 3) * 110.f * m_fScale_X,
                         y0 * win.height - static_cast<float>(i / 3) * 105.f * m_fScale_Y);
}

bool Scene_Game_00::init() {
    QV_LOGD(kTag, "Scene_Game_00::init");
    if (!Scene_Game_Base::init()) return false;
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float W = win.width, H = win.height;
    m_pPlay_Layer = Open_Play_Field(m_fScale_X, m_fScale_Y);
    m_bCook_Auto = m_Customer_Next = m_Customer_Now = m_Cook_Recipe_Index = 0;
    m_bMiss_Lock = m_bCustomer_Ready = m_Customer_Count = 0;

    // The pack may lack the row; then a step scores nothing and no cup is marked.
    const MG_PARAM* param = Param_Row(GAME_ID, "Scene_Game_00");
    m_Point = param ? param->m_Value[0] : 0;
    // A range of 0 also switches the automatic preparation off, and the checks for it keep the
    // modulo from dividing by zero.
    m_Auto_Range = param ? param->m_Value[4] : 0;

    auto scaled = [this](engine::Sprite* s, float ax, float ay) {
        s->setScaleX(m_fScale_X);
        s->setScaleY(m_fScale_Y);
        s->setAnchorPoint(engine::Point(ax, ay));
        return s;
    };
    engine::Sprite* bg1 = scaled(engine::Sprite::create("MG_01_Bg_01(480x354).png", engine::Rect(0, 0, 480, 354)), 0.5f, 0.5f);
    bg1->setPosition(0.5f * W, 0.63f * H);
    m_pPlay_Layer->addChild(bg1, 0);
    engine::Sprite* bg2 = scaled(engine::Sprite::create("MG_01_Bg_02(480x427).png", engine::Rect(0, 0, 480, 427)), 0.5f, 0.f);
    bg2->setPosition(0.5f * W, 0.f);
    // Customers are added at depth 5, in front of the first background and behind this one, which
    // covers whatever part of them it overlaps.
    m_pPlay_Layer->addChild(bg2, 10);

    // The countdown is lowered before it is tested, so a start value of 0 or 1 already marks the
    // first customer's cup, and 2 marks the second's.
    m_Cook_Auto_Rand = m_Auto_Range > 0 ? static_cast<int>(QV_lrand48() % m_Auto_Range) : 0;
    QV_LOGD(kTag, "Scene_Game_00::init m_Cook_Auto_Rand = %d", m_Cook_Auto_Rand);

    for (int k = 0; k < NPC_KINDS; ++k)
        for (int p = 0; p < Game_00_NPC_Info::POSES; ++p) {
            // Poses are numbered through all kinds, three to a kind, five cells to a row. Frame 19
            // lies at x 816, y 768; frame 20, pose 2 of kind 6, has a sheet of its own.
            const int f = 3 * k + p;
            const bool second = f == 20;
            std::snprintf(m_NPC_Info[k].m_File[p], sizeof m_NPC_Info[k].m_File[p], "%s", second ? kCha2 : kCha1);
            m_NPC_Info[k].m_Rect[p] = second ? engine::Rect(0, 0, 204, 256)
                                             : engine::Rect(204.f * static_cast<float>(f % 5),
                                                            256.f * static_cast<float>(f / 5), 204, 256);
        }
    m_pChat = scaled(engine::Sprite::create("MG_01_Chat_01(128x166).png", engine::Rect(0, 0, 128, 166)), 0.5f, 0.5f);
    m_pChat->setPosition(0.25f * W, 0.67f * H);
    // Scale 0 hides the bubble until Callback_Customer_In_End pops it up; this must follow
    // scaled(), which sets the normal scale.
    m_pChat->setScale(0.f);
    m_pPlay_Layer->addChild(m_pChat, 10);
    m_pCook_Cup = scaled(engine::Sprite::create(kCup_Sheets[0], engine::Rect(0, 0, 128, 128)), 0.5f, 0.5f);
    m_pCook_Cup->setPosition(0.485f * W, 0.55f * H);
    m_pCook_Cup->setScale(0.f);
    m_pPlay_Layer->addChild(m_pCook_Cup, 11);
    // -1 means no ingredient. Find_Recipe compares these entries too, so an unused step has to
    // hold exactly this value.
    for (int& s : m_Cook_Step) s = -1;

    // Recipes 0-17 are a cup and a drink. The first nine use only drinks 3-5, the others 6-8,
    // which lets the early stage draw from 0-8 and still match the drinks that CHK_Source_Alarm
    // offers there.
    static const int kTable[RECIPES][3] = {
        {0, 3, -1}, {0, 4, -1}, {0, 5, -1}, {1, 3, -1}, {1, 4, -1}, {1, 5, -1}, {2, 3, -1}, {2, 4, -1}, {2, 5, -1},
        {0, 6, -1}, {0, 7, -1}, {0, 8, -1}, {1, 6, -1}, {1, 7, -1}, {1, 8, -1}, {2, 6, -1}, {2, 7, -1}, {2, 8, -1},
    };
    for (int r = 0; r < 18; ++r)
        for (int s = 0; s < STEPS; ++s) m_Recipe[r][s] = s < 3 ? kTable[r][s] : -1;
    // 18-65: six drinks each under a cup and topping, in the order they are numbered.
    static const int kCup_Topping[8][2] = {{0, 9}, {0, 10}, {0, 11}, {1, 9}, {1, 10}, {2, 9}, {2, 10}, {2, 11}};
    for (int g = 0; g < 8; ++g)
        for (int d = 0; d < 6; ++d) {
            // For g = 3 and d = 2 this is recipe 38: cup 1, drink 5, topping 9.
            int* r = m_Recipe[18 + 6 * g + d];
            r[0] = kCup_Topping[g][0];
            r[1] = 3 + d;
            r[2] = kCup_Topping[g][1];
            r[3] = -1;
        }
    // Recipes 66-68 are a cup alone, and no customer draws them. They give Cook_Make a picture
    // after the first step; cup and drink is already one of 0-17, so every order can be shown at
    // each stage of its making.
    for (int c = 0; c < 3; ++c) {
        int* r = m_Recipe[66 + c];
        r[0] = c;
        r[1] = r[2] = r[3] = -1;
    }

    // The interval is also the pace of the automatic preparation, which does one step per tick.
    schedule(&Scene_Game_00::updateTime_Fever, 0.05f);
    m_pGame_UI = Scene_Game_UI::create();
    if (!m_pGame_UI) return false;
    m_pGame_UI->Set_Game_Base(this, GAME_ID);
    addChild(m_pGame_UI, 99999999);

    m_pItem_Texture = engine::TextureCache::instance().addImage(kMarker);
    for (int i = 0; i < INGREDIENTS; ++i) {
        const engine::Point at = Ingredient_Place(i, 0.155f, 0.4f);
        m_pSource[i] = scaled(engine::Sprite::create(kIngredients, Ingredient_Rect(i)), 0.5f, 0.5f);
        m_pSource[i]->setPosition(at);
        m_pPlay_Layer->addChild(m_pSource[i], 11);
        // The blinking twin lies exactly over its ingredient and is only shown or hidden later, so
        // its endless action is started just once here.
        m_pSource_Select[i] = scaled(engine::Sprite::create(kHighlights, Ingredient_Rect(i)), 0.5f, 0.5f);
        m_pSource_Select[i]->setPosition(at);
        m_pSource_Select[i]->setVisible(false);
        m_pSource_Select[i]->runAction(Blink());
        m_pPlay_Layer->addChild(m_pSource_Select[i], 11);
        // Only the cups get a marker, because the automatic preparation starts with a tap on the
        // cup.
        if (i >= 3) continue;
        m_pSource_Item[i] = scaled(engine::Sprite::createWithTexture(m_pItem_Texture, engine::Rect(0, 0, 64, 70)), 0.5f, 0.5f);
        m_pSource_Item[i]->setPosition(Ingredient_Place(i, 0.22f, 0.46f));
        m_pSource_Item[i]->setVisible(false);
        engine::Animation* frames = engine::Animation::create();
        for (int f = 0; f < 4; ++f) frames->addSpriteFrameWithTexture(m_pItem_Texture, engine::Rect(64.f * f, 0, 64, 70));
        frames->setDelayPerUnit(0.1f);
        m_pSource_Item[i]->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
        m_pPlay_Layer->addChild(m_pSource_Item[i], 15);
    }
    for (int j = 0; j < SOURCES; ++j) {
        const engine::Point at(0.2f * W + static_cast<float>(j) * 140.f * m_fScale_X, 0.25f * H);
        // The pictures are placeholders: Customer_Make gives the sources the cells of the order's
        // own ingredients in bonus time.
        m_pBonus_Source[j] = scaled(engine::Sprite::create(kIngredients, Ingredient_Rect(j)), 0.5f, 0.5f);
        m_pBonus_Source[j]->setPosition(at);
        m_pBonus_Source[j]->setVisible(false);
        m_pPlay_Layer->addChild(m_pBonus_Source[j], 20);
        m_pBonus_Source_Select[j] = scaled(engine::Sprite::create(kHighlights, Ingredient_Rect(j)), 0.5f, 0.5f);
        m_pBonus_Source_Select[j]->setPosition(at);
        m_pBonus_Source_Select[j]->setVisible(false);
        m_pBonus_Source_Select[j]->runAction(Blink());
        m_pPlay_Layer->addChild(m_pBonus_Source_Select[j], 20);
    }
    m_pBonus_Text = scaled(engine::Sprite::create("MG_01_Text(330x80).png", engine::Rect(0, 0, 330, 80)), 0.5f, 0.5f);
    m_pBonus_Text->setPosition(0.5f * W, 0.13f * H);
    m_pBonus_Text->setVisible(false);
    // Pulses between 105 % and 95 % of the normal scale; it runs on while the text is hidden, so
    // showing it is enough.
    m_pBonus_Text->runAction(engine::RepeatForever::create(static_cast<engine::ActionInterval*>(
        Chain({engine::ScaleTo::create(0.1f, 1.05f * m_fScale_X, 1.05f * m_fScale_Y),
               engine::ScaleTo::create(0.2f, 0.95f * m_fScale_X, 0.95f * m_fScale_Y)}))));
    m_pPlay_Layer->addChild(m_pBonus_Text, 10);

    m_bBonus_Start_Done = false;
    // Has to come after the recipes, the poses and m_pGame_UI are set up, since it draws from the
    // first two and reads the stage from the third.
    Customer_In();
    return true;
}

void Scene_Game_00::Game_Over() {
    g_Info.Set_Last_Game_ID(GAME_ID);
    m_pGame_UI->GAME_END();
}

void Scene_Game_00::Show_Pose(int slot, int pose) {
    Game_00_Customer& c = m_Customer[slot];
    if (!c.m_pSprite) return;
    const Game_00_NPC_Info& info = m_NPC_Info[c.m_Kind];
    // Texture and rectangle are changed together, because the poses of one kind may lie on
    // different sheets.
    c.m_pSprite->setTexture(engine::TextureCache::instance().addImage(info.m_File[pose]));
    c.m_pSprite->setTextureRect(info.m_Rect[pose]);
}

// Slots are used in turn. The customer who leaves keeps his slot and sprite while the new one
// walks in, and the sprite is removed when the turn comes back to that slot.
void Scene_Game_00::Customer_In() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const int slot = m_Customer_Next;
    Game_00_Customer& c = m_Customer[slot];
    c.m_Kind = static_cast<int>(QV_lrand48() % NPC_KINDS);
    if (c.m_pSprite) c.m_pSprite->removeFromParentAndCleanup(true);
    const Game_00_NPC_Info& info = m_NPC_Info[c.m_Kind];
    c.m_pSprite = engine::Sprite::create(info.m_File[Game_00_NPC_Info::WAIT], info.m_Rect[Game_00_NPC_Info::WAIT]);
    c.m_pSprite->setAnchorPoint(engine::Point(0.5f, 0.f));
    c.m_pSprite->setScaleX(m_fScale_X);
    c.m_pSprite->setScaleY(m_fScale_Y);
    // The anchor is the middle of the feet, so half a width beyond the right edge puts the whole
    // sprite just outside the window.
    c.m_pSprite->setPosition(win.width + 0.5f * c.m_pSprite->boundingBox().size.width, 0.5f * win.height);
    m_pPlay_Layer->addChild(c.m_pSprite, 5);
    c.m_pSprite->runAction(Chain({engine::MoveTo::create(0.1f, engine::Point(0.5f * win.width, 0.5f * win.height)),
                                  engine::CallFunc::create([this] { Callback_Customer_In_End(); })}));

    const int stage = m_pGame_UI->m_Fever_Stage;
    // Stage 0 draws recipes 0-8, stage 1 draws 0-17, and any other stage, bonus time included,
    // draws 18-65 with a topping.
    const int recipe = stage == 0   ? static_cast<int>(QV_lrand48() % 9)
                       : stage == 1 ? static_cast<int>(QV_lrand48() % 18)
                                    : 18 + static_cast<int>(QV_lrand48() % 48);
    Customer_Make(slot, recipe);
    // Set at once, not on arrival: the callback 0.1 s later pops up the order of m_Customer_Now
    // and lets touches count against it.
    m_Customer_Now = slot;
    m_Customer_Next = (slot + 1) % SLOTS;
}

// Gives a slot a new order by copying the recipe's steps and replacing the order picture. A slot
// or recipe out of range is ignored and leaves the old order in place.
void Scene_Game_00::Customer_Make(int slot, int recipe) {
    if (slot < 0 || slot >= SLOTS || recipe < 0 || recipe >= ORDERABLE) return;
    const engine::Size& win = engine::Director::instance().getWinSize();
    Game_00_Customer& c = m_Customer[slot];
    if (c.m_pOrder) {
        c.m_pOrder->removeFromParentAndCleanup(true);
        c.m_pOrder = nullptr;
    }
    for (int s = 0; s < STEPS; ++s) c.m_Steps[s] = m_Recipe[recipe][s];
    const char* sheet = nullptr;
    engine::Rect rect;
    if (Recipe_Picture(recipe, &sheet, &rect)) {
        c.m_pOrder = engine::Sprite::create(sheet, rect);
        c.m_pOrder->setAnchorPoint(engine::Point(0.5f, 0.5f));
        c.m_pOrder->setPosition(0.235f * win.width, 0.68f * win.height);
        c.m_pOrder->setScale(0.f);
        m_pPlay_Layer->addChild(c.m_pOrder, 10);
    }
    if (!Is_Bonus()) return;
    for (int j = 0; j < SOURCES; ++j) {
        // An unused step falls back to ingredient 0, since -1 would give a rectangle outside the
        // sheet.
        const int ingredient = c.m_Steps[j] >= 0 ? c.m_Steps[j] : 0;
        m_pBonus_Source[j]->setTextureRect(Ingredient_Rect(ingredient));
        m_pBonus_Source_Select[j]->setTextureRect(Ingredient_Rect(ingredient));
    }
}

void Scene_Game_00::Callback_Customer_In_End() {
    const float sx = m_fScale_X, sy = m_fScale_Y;
    auto pop = [sx, sy](engine::Sprite* s) {
        if (!s) return;
        s->runAction(Chain({engine::ScaleTo::create(0.1f, 1.1f * sx, 1.1f * sy), engine::ScaleTo::create(0.1f, sx, sy)}));
    };
    pop(m_pChat);
    pop(m_Customer[m_Customer_Now].m_pOrder);
    // From here on touches count, although the bubble and the order still grow for 0.2 s.
    m_bCustomer_Ready = 1;
    ++m_Customer_Count;
    // Sounds at the 9th, 18th, 27th arrival and so on, as long as Get_Time() is above 5.
    if (m_pGame_UI->Get_Time() > 5.f && m_Customer_Count % 9 == 0)
        engine::SoundEngine::instance().playEffect("SOUND_en_beach.wav");
    // Bonus time does not use up the countdown, so a marker that is due waits for a customer
    // outside it.
    if (!Is_Bonus() && m_Auto_Range > 0) {
        if (--m_Cook_Auto_Rand < 1) {
            // With a range of 5 the new count is 3 to 7, so at least two customers come without a
            // new marker in between.
            m_Cook_Auto_Rand = 3 + static_cast<int>(QV_lrand48() % m_Auto_Range);
            const int cup = m_Customer[m_Customer_Now].m_Steps[0];
            if (cup >= 0 && cup < 3) m_pSource_Item[cup]->setVisible(true);
            QV_LOGD(kTag, "Scene_Game_00::Callback_Customer_In_End: cook auto");
        }
        QV_LOGD(kTag, "Scene_Game_00::Callback_Customer_In_End: m_Cook_Auto_Rand = %d", m_Cook_Auto_Rand);
    }
    CHK_Source_Alarm(true);
    CHK_Bonus_Source_Alarm(Is_Bonus());
}

// Highlights all ingredients of the group that is due, not just the right one, and dims the rest.
// Hiding leaves the opacity as it is; the next call with show set corrects it.
void Scene_Game_00::CHK_Source_Alarm(bool show) {
    if (Is_Bonus() || !show) {
        for (engine::Sprite* s : m_pSource_Select) s->setVisible(false);
        return;
    }
    const int step = m_Cook_Recipe_Index;
    // Must agree with the draw in Customer_In: stage 0 orders only drinks 3-5, later stages up to
    // 8.
    const int lastDrink = m_pGame_UI->m_Fever_Stage == 0 ? 5 : 8;
    for (int i = 0; i < INGREDIENTS; ++i) {
        // Step 0 allows cups 0-2, step 1 the drinks and step 2 the toppings from 9 on; further
        // steps allow nothing.
        const bool allowed = step == 0 ? i <= 2 : step == 1 ? (i >= 3 && i <= lastDrink) : (step == 2 && i >= 9);
        m_pSource[i]->setOpacity(allowed ? 255 : 120);
        m_pSource_Select[i]->setVisible(allowed);
    }
}

void Scene_Game_00::CHK_Bonus_Source_Alarm(bool show) {
    // Showing the sources puts away the twelve ingredients, and the reverse.
    // A cup's marker stays: its automatic preparation may still be running,
    // or its order is yet to come.
    for (int i = 0; i < INGREDIENTS; ++i) m_pSource[i]->setVisible(!show);
    for (int j = 0; j < SOURCES; ++j) {
        m_pBonus_Source[j]->setVisible(show);
        // Only the source of the current step blinks, which is also the only one that touches are
        // tested against.
        m_pBonus_Source_Select[j]->setVisible(show && j == m_Cook_Recipe_Index);
    }
}

// Shows the cup as made so far by looking up m_Cook_Step as a recipe of its own. Steps that form
// no recipe hide the cup.
void Scene_Game_00::Cook_Make() {
    const int recipe = Find_Recipe(m_Cook_Step);
    const char* sheet = nullptr;
    engine::Rect rect;
    // The last cup may still be shrinking: that takes 0.2 s, while the next customer is ready
    // after 0.1 s. The two scalings would work against each other.
    m_pCook_Cup->stopAllActions();
    if (recipe < 0 || !Recipe_Picture(recipe, &sheet, &rect)) {
        m_pCook_Cup->setVisible(false);
        return;
    }
    m_pCook_Cup->setTexture(engine::TextureCache::instance().addImage(sheet));
    m_pCook_Cup->setTextureRect(rect);
    m_pCook_Cup->setVisible(true);
    m_pCook_Cup->setScale(0.f);
    m_pCook_Cup->runAction(Chain({engine::ScaleTo::create(0.1f, 1.1f * m_fScale_X, 1.1f * m_fScale_Y),
                                  engine::ScaleTo::create(0.1f, m_fScale_X, m_fScale_Y)}));
}

// Compares whole rows, including the closing -1 entries, so cup 1 with drink 4 finds recipe 4 and
// not a longer one with a topping. Returns -1 without a match.
int Scene_Game_00::Find_Recipe(const int steps[STEPS]) const {
    for (int r = 0; r < RECIPES; ++r)
        if (std::memcmp(m_Recipe[r], steps, sizeof m_Recipe[r]) == 0) return r;
    return -1;
}

// Books one right ingredient; the caller has already checked that it is the one due. Taps, swipes
// and the automatic preparation all come through here, so score, cup and highlights advance alike.
void Scene_Game_00::Step_Correct(int ingredient, bool tapped) {
    const int step = m_Cook_Recipe_Index;
    if (step < 0 || step >= STEPS) return;
    // Index 0 is the cup, 1 the juice, 2 the topping. Bonus time goes by the step, otherwise the
    // ingredient's own group decides.
    const int sound = Is_Bonus() ? step : ingredient <= 2 ? 0 : ingredient <= 8 ? 1 : 2;
    if (sound < 3) engine::SoundEngine::instance().playEffect(kStep_Sounds[sound]);
    // Stored before Cook_Make, which reads the steps to find the picture.
    m_Cook_Step[step] = ingredient;
    Cook_Make();
    QV_LOGD(kTag, "==========> 맞다");
    const engine::Point at = m_pCook_Cup->getPosition();
    m_pGame_UI->Set_Score(m_Point, at.x, at.y, 0.3f);
    m_pGame_UI->Correct_Effect(at.x, at.y, 0);
    // Read after scoring: a hit that starts bonus time puts the order back on
    // the first source, and the order goes on from there.
    const int now = m_Cook_Recipe_Index;
    const int* steps = m_Customer[m_Customer_Now].m_Steps;
    // The bound is tested first so that the entry behind the last step is not read. For {0, 3, -1}
    // the order is complete after step 1, as the next entry is negative.
    if (now < 0 || now + 1 >= STEPS || steps[now + 1] < 0) {
        Order_Complete(tapped);
        return;
    }
    m_Cook_Recipe_Index = now + 1;
    CHK_Source_Alarm(true);
    if (Is_Bonus()) CHK_Bonus_Source_Alarm(true);
}

// Clears the cooking state for the next order, then starts the farewell. The customer change
// itself waits for the delayed Callback_Customer_Yes_End.
void Scene_Game_00::Order_Complete(bool tapped) {
    (void)tapped;
    const bool bonus = Is_Bonus();
    for (int& s : m_Cook_Step) s = -1;
    m_Cook_Recipe_Index = 0;
    // Blocks touches until the next customer has arrived, and tells updateTime_Fever that the
    // order is finished.
    m_bCustomer_Ready = 0;
    CHK_Source_Alarm(false);
    for (engine::Sprite* s : m_pBonus_Source_Select) s->setVisible(false);
    Show_Pose(m_Customer_Now, Game_00_NPC_Info::YES);
    // The delay covers the shrinking below, two steps of 0.1 s within 0.3 s in bonus time and two
    // of 0.05 s in 0.1 s otherwise, so the bubble is gone before the next customer pops it up.
    runAction(Chain({engine::DelayTime::create(bonus ? 0.3f : 0.1f),
                     engine::CallFunc::create([this] { Callback_Customer_Yes_End(); })}));
    const float t = bonus ? 0.1f : 0.05f;
    for (engine::Sprite* s : {m_pChat, m_Customer[m_Customer_Now].m_pOrder}) {
        if (!s) continue;
        // A quick player can finish while the pop-up is still growing, which would disturb the
        // shrinking.
        s->stopAllActions();
        s->runAction(Chain({engine::ScaleTo::create(t, 1.1f * m_fScale_X, 1.1f * m_fScale_Y), engine::ScaleTo::create(t, 0.f)}));
    }
    if (bonus) {
        m_pGame_UI->CHK_Bonus_Time_Target();
        m_pGame_UI->CHK_Bonus_Time_Select();
    }
}

void Scene_Game_00::Customer_Out() {
    Game_00_Customer& c = m_Customer[m_Customer_Now];
    if (!c.m_pSprite) return;
    const float H = engine::Director::instance().getWinSize().height;
    c.m_pSprite->stopAllActions();
    // Ends half a width beyond the left edge, just out of sight. The sprite is not removed here
    // but when its slot is used again.
    c.m_pSprite->runAction(engine::MoveTo::create(
        0.2f, engine::Point(-0.5f * c.m_pSprite->boundingBox().size.width, 0.45f * H)));
}

void Scene_Game_00::Callback_Customer_Yes_End() {
    // The order matters: Customer_Out works on m_Customer_Now, which Customer_In moves on to the
    // new customer.
    Customer_Out();
    Customer_In();
    m_pCook_Cup->stopAllActions();
    m_pCook_Cup->runAction(Chain({engine::ScaleTo::create(0.1f, 1.1f * m_fScale_X, 1.1f * m_fScale_Y),
                                  engine::ScaleTo::create(0.1f, 0.f)}));
}

// Reports the wrong ingredient, shakes the order and shows the customer's miss pose. The step
// index is left alone, so the player tries the same step again after the lock.
void Scene_Game_00::Miss(int ingredient) {
    QV_LOGD(kTag, "==========> 틀렸다");
    const engine::Point at = m_pSource[ingredient]->getPosition();
    m_pGame_UI->Miss_Touch(at.x, at.y);
    m_bMiss_Lock = 1;
    if (engine::Sprite* order = m_Customer[m_Customer_Now].m_pOrder) {
        const engine::Size& win = engine::Director::instance().getWinSize();
        // The shake swings around the fixed x of the order, not its current one, so repeated
        // misses cannot make it drift. With a width of 128 the first swing is 25.6 to the right.
        const float x = 0.235f * win.width, y = order->getPosition().y, w = order->boundingBox().size.width;
        static const float kOffsets[8] = {0.2f, -0.2f, 0.15f, -0.15f, 0.1f, -0.1f, 0.05f, -0.05f};
        std::vector<engine::FiniteTimeAction*> moves;
        for (float o : kOffsets) moves.push_back(engine::MoveTo::create(0.05f, engine::Point(x + o * w, y)));
        moves.push_back(engine::MoveTo::create(0.05f, engine::Point(x, y)));
        order->runAction(Chain(moves));
    }
    Show_Pose(m_Customer_Now, Game_00_NPC_Info::MISS);
    // Equals the length of the shake, nine moves of 0.05 s, so the lock ends when the order is at
    // rest.
    runAction(Chain({engine::DelayTime::create(0.45f), engine::CallFunc::create([this] { Callback_Customer_Miss_End(); })}));
}

void Scene_Game_00::Callback_Customer_Miss_End() {
    // A customer served during the lock keeps the served picture.
    if (m_bCustomer_Ready) Show_Pose(m_Customer_Now, Game_00_NPC_Info::WAIT);
    m_bMiss_Lock = 0;
}

// Handles the first touch only, and drops it outside play, during a miss, between customers and
// while the automatic preparation runs.
void Scene_Game_00::ccTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty() || !m_pGame_UI || m_pGame_UI->m_Game_State != Scene_Game_UI::STATE_PLAYING) return;
    if (m_bMiss_Lock || !m_bCustomer_Ready || m_bCook_Auto) return;
    const engine::Point p = m_pPlay_Layer->convertToNodeSpace(touches[0]->getLocation());
    const int step = m_Cook_Recipe_Index;
    if (step < 0 || step >= STEPS) return;
    const int want = m_Customer[m_Customer_Now].m_Steps[step];

    if (Is_Bonus()) {
        // In bonus time a touch beside the current source is simply ignored and does not count as
        // a miss.
        if (step < SOURCES && m_pBonus_Source[step]->isVisible() && m_pBonus_Source[step]->boundingBox().containsPoint(p)) {
            QV_LOGD(kTag, "Scene_Game_00::ccTouchesBegan: m_Cook_Recipe_Index22 = %d", step);
            Step_Correct(want, true);
        }
        return;
    }
    for (int i = 0; i < INGREDIENTS; ++i) {
        engine::Sprite* s = m_pSource[i];
        if (!s->isVisible() || !s->boundingBox().containsPoint(p)) continue;
        s->stopAllActions();
        s->runAction(Chain({engine::ScaleTo::create(0.05f, 1.2f * m_fScale_X, 1.2f * m_fScale_Y),
                            engine::ScaleTo::create(0.1f, m_fScale_X, m_fScale_Y)}));
        // Tested before the marker, so a marked cup that is not the one ordered is still a miss.
        if (i != want) {
            Miss(i);
        } else if (i < 3 && m_pSource_Item[i]->isVisible()) {
            // This tap scores nothing itself. The flag shuts out further touches, and the next
            // tick of updateTime_Fever starts with the cup, step 0.
            m_bCook_Auto = 1;
            m_Cook_Recipe_Index = 0;
            QV_LOGD(kTag, "Scene_Game_00::ccTouchesBegan: reset m_Cook_Recipe_Index");
            engine::SoundEngine::instance().playEffect("SOUND_item_auto.wav");
            m_pGame_UI->Net_Send_Trend_Event();
        } else {
            QV_LOGD(kTag, "Scene_Game_00::ccTouchesBegan: m_Cook_Recipe_Index11 = %d", step);
            Step_Correct(i, true);
        }
        // Ingredients stand 110 apart but are 120 wide, so their boxes overlap. Leaving after the
        // first hit keeps one tap from counting twice; the lower number wins.
        return;
    }
}

// Lets the player swipe over the sources in bonus time. Each hit moves the index to the next
// source, so one stroke can fill a whole order.
void Scene_Game_00::ccTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty() || !m_pGame_UI || m_pGame_UI->m_Game_State != Scene_Game_UI::STATE_PLAYING) return;
    if (m_bMiss_Lock || !m_bCustomer_Ready || m_bCook_Auto || !Is_Bonus()) return;
    const int step = m_Cook_Recipe_Index;
    // The bound is SOURCES and not STEPS because the index goes into m_pBonus_Source.
    if (step < 0 || step >= SOURCES) return;
    const engine::Point p = m_pPlay_Layer->convertToNodeSpace(touches[0]->getLocation());
    if (!m_pBonus_Source[step]->isVisible() || !m_pBonus_Source[step]->boundingBox().containsPoint(p)) return;
    QV_LOGD(kTag, "Scene_Game_00:ccTouchesMoved: m_Cook_Recipe_Index = %d", step);
    Step_Correct(m_Customer[m_Customer_Now].m_Steps[step], true);
}

// Prepares the order by itself while m_bCook_Auto is set. An order {0, 3, 9} takes three ticks,
// about 0.15 s, and scores each step like a tap.
void Scene_Game_00::updateTime_Fever(float dt) {
    (void)dt;
    if (!m_bCook_Auto) return;
    const int step = m_Cook_Recipe_Index;
    const int* steps = m_Customer[m_Customer_Now].m_Steps;
    // Read before Step_Correct, which can finish the order; this cup's marker is hidden at the
    // end.
    const int cup = steps[0];
    if (step < 0 || step >= STEPS || steps[step] < 0) {
        m_bCook_Auto = 0;
        return;
    }
    Step_Correct(steps[step], false);
    // Still set means that steps remain, and the next tick goes on. Order_Complete clears it with
    // the last step.
    if (m_bCustomer_Ready) {
        QV_LOGD(kTag, "Scene_Game_00:updateTime_Fever: m_Cook_Recipe_Index = %d", m_Cook_Recipe_Index);
        return;
    }
    m_bCook_Auto = 0;
    if (cup >= 0 && cup < 3) m_pSource_Item[cup]->setVisible(false);
    QV_LOGD(kTag, "Scene_Game_00:updateTime_Fever: reset m_Cook_Recipe_Index");
}

// Can run in the middle of Step_Correct, when the score there starts bonus time; that method reads
// the step index again afterwards for this reason.
void Scene_Game_00::Fever_Stage_Change(int stage, bool flag) {
    m_bFever_Flag = flag;
    if (stage != Scene_Game_UI::BONUS_STAGE) {
        // Only the text changes here. The twelve ingredients come back with the next arrival, when
        // Callback_Customer_In_End calls CHK_Bonus_Source_Alarm.
        m_pBonus_Text->setVisible(false);
    } else {
        m_pBonus_Text->setVisible(true);
        QV_LOGD(kTag, "Scene_Game_00::Fever_Stage_Change: old m_Cook_Recipe_Index = %d", m_Cook_Recipe_Index);
        m_Cook_Recipe_Index = 0;
        QV_LOGD(kTag, "Scene_Game_00::Fever_Stage_Change: reset m_Cook_Recipe_Index");
        CHK_Source_Alarm(false);
        CHK_Bonus_Source_Alarm(true);
        const bool startInBonus = !m_bBonus_Start_Done && m_pGame_UI->m_bItem_Fever_Bonus;
        // At such a start Customer_In below draws the order for the same slot, so none is made
        // here.
        if (!startInBonus) {
            const int recipe = 18 + static_cast<int>(QV_lrand48() % 48);
            QV_LOGD(kTag, "Scene_Game_00::Fever_Stage_Change: cook index = %d", recipe);
            Customer_Make(m_Customer_Next, recipe);
        }
    }
    if (!m_bBonus_Start_Done && m_pGame_UI->m_bItem_Fever_Bonus) {
        // Set before the customer is called in, so the extra entry happens once in a game and
        // later stage changes leave the customer in place.
        m_bBonus_Start_Done = true;
        Customer_In();
    }
}
