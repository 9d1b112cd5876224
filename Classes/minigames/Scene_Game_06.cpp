/*
 * Runs an arithmetic quiz around a list that normally holds two questions: entry 0 is being
 * answered and entry 1 is previewed below it. A tap goes through ccTouchesBegan to Tap_Quiz or
 * Tap_Bonus, which give points and feedback and then call CorrectAnswer. That drops entry 0 and
 * queues timed steps; the first step appends a new question and slides the preview into the
 * current row. During a chance a second step calls CorrectAnswer again, so the quiz runs on
 * without taps. Sprites are found by tag, and m_Tag_Base moves the question tags on by one per
 * answer. The fever stage is read from m_pUI, so the UI must exist before questions are made.
 */
#include "Scene_Game_06.h"

#include "Info.h"
#include "Random_Draw.h"
#include "Scene_Game_UI.h"
#include "TZ_Question.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Array.h"
#include "engine/CallFunc.h"
#include "engine/CallFuncN.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/Log.h"
#include "engine/MoveTo.h"
#include "engine/RemoveSelf.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

using namespace engine;

namespace {

const char* const kTag = "Scene_Game_06";

const char* const kPicNo = "MG_07_No(46x54).png";
const char* const kPicNoCount = "MG_07_No_Count(46x54).png";
const char* const kPicBtn = "MG_07_Btn(142x84).png";
const char* const kPicCha = "MG_07_Cha(128x128).png";
const char* const kPicOX = "MG_07_OX(248x168).png";
const char* const kPicItem = "MG_07_Item_01(64x70).png";

const char* const kSndBtn = "SOUND_quiz_btn.wav";
const char* const kSndCorrect = "SOUND_QUIZ_Correct.wav";
const char* const kSndWrong = "SOUND_QUIZ_Wrong.wav";
const char* const kSndAuto = "SOUND_quiz_correct.wav";
const char* const kSndPreloadCorrect = "SOUND_QUIZ_correct.wav";

const int kSwayTag = 6001;

// Places of a question's operand, operator, operand and equals sign (x in W).
const float kCurrentX[4] = {0.21f, 0.325f, 0.435f, 0.545f};
// Places of the preview row. The slide in NextQuestionSettingAndChangeFocusingQuestion pairs index
// i here with index i of kCurrentX, so both arrays must keep the same order.
const float kNextX[4] = {0.2f, 0.27f, 0.34f, 0.41f};
const float kCurrentY = 0.587f;
const float kNextY = 0.51f;
const float kCurrentScale = 1.32f;
const float kNextScale = 0.65f;

// Tapped and shown answer digits (x in W).
const float kOneDigitX = 0.715f;
// A two-digit answer straddles the one-digit place: 0.655 for the tens and 0.765 for the ones,
// against 0.715 for a single digit.
const float kTensX = 0.655f;
const float kOnesX = 0.765f;

void Play(const char* sound) { SoundEngine::instance().playEffect(sound); }

}  // namespace

Scene_Game_06* Scene_Game_06::create() {
    Scene_Game_06* game = new Scene_Game_06();
    if (!game->init()) {
        // The object has not been autoreleased yet at this point, so a failed init() is cleaned up
        // with a plain delete.
        delete game;
        return nullptr;
    }
    game->autorelease();
    return game;
}

Scene_Game_06::Scene_Game_06() = default;

// Gives back the references taken by retain() in init() and Load_Textures(). The null checks
// matter because init() can fail before the list or the textures are set.
Scene_Game_06::~Scene_Game_06() {
    if (m_pQuestion_List != nullptr) m_pQuestion_List->release();
    for (Texture* t : {m_pTex_No, m_pTex_No_Count, m_pTex_Btn, m_pTex_Cha, m_pTex_OX, m_pTex_Item}) {
        if (t != nullptr) t->release();
    }
    SoundEngine& sound = SoundEngine::instance();
    sound.unloadEffect(kSndPreloadCorrect);
    sound.unloadEffect(kSndBtn);
    sound.unloadEffect(kSndWrong);
}

bool Scene_Game_06::init() {
    QV_LOGD(kTag, "Scene_Game_06::init");
    if (!Scene_Game_Base::init()) return false;

    // Points per answer and the chance-marker odds (out of 10001) come from the
    // game's parameter row; a table without that row gives none of either.
    if (const MG_PARAM* row = Param_Row(GAME_ID)) {
        m_Point = row->m_Value[0];
        m_Chance_Rate = row->m_Value[4];
    } else {
        QV_LOGE(kTag, "Scene_Game_06::init: no parameter row %d (%d rows), no points and no chance", GAME_ID,
                g_Info.m_MG_PARAM_Count);
    }
    QV_LOGD(kTag, "TZ_기본점수 정보 : %d ", m_Point);
    QV_LOGD(kTag, "TZ_폭탄확률 정보 : %d ", m_Chance_Rate);

    const Size& win = Director::instance().getWinSize();
    // Art is laid out for 480 x 800. A 720 x 1280 window gives factors 1.5 and 1.6, so width and
    // height stretch separately.
    m_fScale_X = win.width / 480.f;
    m_fScale_Y = win.height / 800.f;
    setTouchEnabled(true);
    m_pPlay_Layer = Layer::create();
    addChild(m_pPlay_Layer, 0);

    m_bGame_Start = false;
    m_bFever_Flag = false;
    m_bChance = false;
    m_Chance_Count = 0;
    // Zero serves as an empty slot: the question makers below never produce an answer of 0, so a
    // fresh history refuses nothing.
    for (int& a : m_Recent_Answer) a = 0;
    m_bChance_Ready = 0;
    m_Tag_Base = 0;
    m_pQuestion_List = Array::create();
    // Array::create() hands back an autoreleased object, so this reference keeps the list alive
    // between frames; the destructor releases it.
    m_pQuestion_List->retain();

    SoundEngine& sound = SoundEngine::instance();
    sound.preloadEffect(kSndPreloadCorrect);
    sound.preloadEffect(kSndBtn);
    sound.preloadEffect(kSndWrong);

    Sprite* bg = Sprite::create("MG_07_Bg(480x649).png", Rect(0, 0, 480, 649));
    bg->setPosition(0.5f * win.width, 0.45f * win.height);
    bg->setScaleX(m_fScale_X);
    bg->setScaleY(m_fScale_Y);
    m_pPlay_Layer->addChild(bg, 0);
    scheduleUpdate();

    m_pUI = Scene_Game_UI::create();
    if (m_pUI == nullptr) return false;
    m_pUI->Set_Game_Base(this, GAME_ID);
    addChild(m_pUI, 99999);
    Fever_Stage_Change(0, false);

    Load_Textures();
    Build_Pad();
    Build_Table();
    Build_Character();
    Build_Marks();

    // Two questions are needed before drawing: addQuestion01ToScene reads entry 0 and
    // addQuestion02ToScene reads entry 1. From then on one question is appended for each one
    // removed.
    createQuestion();
    createQuestion();
    addQuestion01ToScene();
    addQuestion02ToScene();
    return true;
}

// --- building ----------------------------------------------------------------

void Scene_Game_06::Load_Textures() {
    TextureCache& cache = TextureCache::instance();
    Texture** slots[] = {&m_pTex_No, &m_pTex_No_Count, &m_pTex_Btn, &m_pTex_Cha, &m_pTex_OX, &m_pTex_Item};
    const char* names[] = {kPicNo, kPicNoCount, kPicBtn, kPicCha, kPicOX, kPicItem};
    for (int i = 0; i < 6; ++i) {
        *slots[i] = cache.addImage(names[i]);
        if (*slots[i] != nullptr) (*slots[i])->retain();
    }
}

// Lays the digits out in rows of three from the top left. Digit 5 gives c = 1 and r = 1, so it
// uses the texture cell at (142, 84) and sits at 0.5 W, 0.26 H. The digit doubles as the tag that
// Button_At, Pop_Button and Update_Hint look up.
void Scene_Game_06::Build_Pad() {
    const Size& win = Director::instance().getWinSize();
    for (int d = 1; d <= 9; ++d) {
        const int c = (d - 1) % 3;
        const int r = (d - 1) / 3;
        Sprite* btn = Sprite::createWithTexture(m_pTex_Btn, Rect(142.f * c, 84.f * r, 142, 84));
        btn->setPosition(0.2f * win.width + c * 0.3f * win.width, 0.37f * win.height - r * 0.11f * win.height);
        btn->setScaleX(m_fScale_X);
        btn->setScaleY(m_fScale_Y);
        m_pPlay_Layer->addChild(btn, 4, d);
    }
}

void Scene_Game_06::Build_Table() {
    const Size& win = Director::instance().getWinSize();
    Sprite* table = Sprite::create("MG_07_Table(384x194).png");
    table->setPosition(0.5f * win.width, 0.58f * win.height);
    table->setScaleX(m_fScale_X);
    table->setScaleY(m_fScale_Y);
    m_pPlay_Layer->addChild(table, 3);

    Sprite* row = Sprite::create("MG_07_Select(350x88).png");
    row->setPosition(0.4975f * win.width, 0.59f * win.height);
    row->setScaleX(m_fScale_X);
    row->setScaleY(m_fScale_Y);
    m_pPlay_Layer->addChild(row, 4);
    row->runAction(RepeatForever::create(Sequence::create({FadeOut::create(0.3f), FadeIn::create(0.3f)})));
}

void Scene_Game_06::Build_Character() {
    const Size& win = Director::instance().getWinSize();
    m_Cha_State = 2;
    Sprite* cha = Sprite::createWithTexture(m_pTex_Cha, Rect(0, 0, 128, 128));
    // The sprite must be in the layer before ChangeChaNormal runs, because that method finds it by
    // its tag.
    m_pPlay_Layer->addChild(cha, 2, TAG_CHARACTER);
    cha->setPosition(0.5f * win.width, 0.63f * win.height);
    cha->setScaleX(m_fScale_X);
    cha->setScaleY(m_fScale_Y);
    ChangeChaNormal();
    // With the anchor at the bottom centre, the sway and the stage change scale the figure from
    // its base instead of its middle.
    cha->setAnchorPoint(Point(0.5f, 0.f));
    Start_Sway(cha);
}

void Scene_Game_06::Build_Marks() {
    const Size& win = Director::instance().getWinSize();
    for (int tag : {TAG_RIGHT_MARK, TAG_WRONG_MARK}) {
        Sprite* mark = Sprite::createWithTexture(m_pTex_OX, Rect(tag == TAG_RIGHT_MARK ? 0.f : 248.f, 0, 248, 168));
        mark->setPosition(0.5f * win.width, 0.685f * win.height);
        mark->setScaleX(m_fScale_X);
        mark->setScaleY(m_fScale_Y);
        // The marks stay in the layer for the whole game, fully transparent, until Show_Mark fades
        // one in and out.
        mark->setOpacity(0);
        m_pPlay_Layer->addChild(mark, 1, tag);
    }
    Sprite* hint = Sprite::create("MG_07_Eff(162x104).png");
    hint->setScaleX(m_fScale_X);
    hint->setScaleY(m_fScale_Y);
    hint->setVisible(false);
    m_pPlay_Layer->addChild(hint, 1, TAG_HINT);
    // The blink keeps changing opacity, so Update_Hint shows and hides the hint through its
    // visible flag instead.
    hint->runAction(RepeatForever::create(Sequence::create({FadeOut::create(0.1f), FadeIn::create(0.1f)})));
}

// --- questions ---------------------------------------------------------------

TZ_Question* Scene_Game_06::Get_Question(int index) const {
    if (m_pQuestion_List == nullptr || index < 0) return nullptr;
    return m_pQuestion_List->at<TZ_Question>(static_cast<std::size_t>(index));
}

// Compares with the answers of the last four questions made, including those still waiting in the
// list.
bool Scene_Game_06::Is_Recent(int answer) const {
    for (int a : m_Recent_Answer) {
        if (a == answer) return true;
    }
    return false;
}

// Hands out history slots 0, 1, 2, 3 and then 0 again. The stored value may be 4 between calls;
// the range check at the top wraps it before it is used as an index.
int Scene_Game_06::Take_Slot() {
    if (m_Question_Slot < 0 || m_Question_Slot >= 4) m_Question_Slot = 0;
    return m_Question_Slot++;
}

// Picks the answer first and splits it afterwards: d is 2 to 9 and b is 1 to d - 1, so neither
// operand is zero. With d = 7 and b = 3 the question is 4 + 3. Eight answers are possible and at
// most four are refused as recent, so the first loop can always find one.
void Scene_Game_06::Make_Sum(TZ_Question* q) {
    long d = 0;
    do {
        d = QV_lrand48() % 10;
    } while (d < 2 || Is_Recent(static_cast<int>(d)));
    long b = 0;
    do {
        b = QV_lrand48() % d;
    } while (b == 0);
    q->m_First = static_cast<int>(d - b);
    q->m_Second = static_cast<int>(b);
    q->m_Operator = TZ_Question::OP_ADD;
    q->m_Answer = static_cast<int>(d);
    q->m_Digits = 1;
    QV_LOGD(kTag, "정답은: %d", q->m_Answer);
    QV_LOGD(kTag, "첫번째 숫자는 : %d", q->m_First);
}

// Also starts from the answer: f is 1 to 8, and g is a larger single digit. With f = 3 and g = 8
// the question is 8 - 5. An f of 9 is refused because no single-digit g could exceed it, which
// would leave the second loop without an end.
void Scene_Game_06::Make_Difference(TZ_Question* q) {
    QV_LOGD(kTag, "뺄셈을 만든다");
    long f = 0;
    do {
        f = QV_lrand48() % 10;
    } while (f == 9 || f == 0 || Is_Recent(static_cast<int>(f)));
    long g = 0;
    do {
        g = QV_lrand48() % 10;
    } while (g == 0 || g <= f || g == 1);
    q->m_First = static_cast<int>(g);
    q->m_Second = static_cast<int>(g - f);
    q->m_Operator = TZ_Question::OP_SUB;
    q->m_Answer = static_cast<int>(f);
    q->m_Digits = 1;
}

// Draws a sum s from 11 to 18, then a split whose two parts are both 1 to 9. For s = 15, b can be
// 6 to 9; for s = 18 only 9 + 9 fits. Sums ending in 0 are refused because the pad has no zero
// button. The digit count and the split into tens and ones are left to createQuestion.
void Scene_Game_06::Make_Two_Digit_Sum(TZ_Question* q) {
    long s = 0;
    do {
        s = QV_lrand48() % 19;
    } while (s < 10 || Is_Recent(static_cast<int>(s)) || s % 10 == 0);
    long b = 0;
    do {
        b = QV_lrand48() % s;
    } while (b == 0 || b > 9 || s - b > 9);
    q->m_First = static_cast<int>(s - b);
    q->m_Second = static_cast<int>(b);
    q->m_Operator = TZ_Question::OP_ADD;
    q->m_Answer = static_cast<int>(s);
}

void Scene_Game_06::Make_Product(TZ_Question* q) {
    QV_LOGD(kTag, "곱셈을 만든다");
    long a = 0;
    long b = 0;
    long p = 0;
    // Tests a complete draw, so one bad value redraws both factors. Factors of 10 are refused, as
    // are factors and products found in the history. The product must also have two digits and not
    // end in 0, since the pad cannot enter a zero: 7 x 8 = 56 can pass, while 4 x 5 = 20 and 2 x 3
    // = 6 cannot.
    auto refused = [&]() {
        if (a == 10 || a == m_Recent_First[0] || a == m_Recent_First[1] || a == m_Recent_First[2]) return true;
        if (b == 10) return true;
        for (int s : m_Recent_Second) {
            if (b == s) return true;
        }
        return Is_Recent(static_cast<int>(p)) || p < 10 || p % 10 == 0;
    };
    do {
        a = QV_lrand48() % 10 + 1;
        b = QV_lrand48() % 10 + 1;
        p = a * b;
    } while (refused());
    q->m_First = static_cast<int>(a);
    q->m_Second = static_cast<int>(b);
    q->m_Operator = TZ_Question::OP_MUL;
    q->m_Answer = static_cast<int>(p);
}

// The stage is read when a question is made, not when it is shown. After a stage change the one or
// two questions already in the list keep their old kind, which is why the touch and hint code
// checks m_Digits as well as the stage.
void Scene_Game_06::createQuestion() {
    TZ_Question* q = TZ_Question::createTZ_Question();
    const int stage = m_pUI != nullptr ? m_pUI->m_Fever_Stage : 0;
    if (stage == 1) {
        if (QV_lrand48() % 2 == 1) {
            Make_Sum(q);
        } else {
            Make_Difference(q);
        }
    } else if (stage == 2) {
        if (QV_lrand48() % 2 == 1) {
            Make_Two_Digit_Sum(q);
        } else {
            Make_Product(q);
        }
        q->m_Digits = 2;
        // Split for entry in two taps: an answer of 56 gives 5 for the first tap and 6 for the
        // second.
        q->m_Tens = q->m_Answer / 10;
        q->m_Ones = q->m_Answer % 10;
        QV_LOGD(kTag, "곱셈 십의자리 숫자는 : %d", q->m_Tens);
        QV_LOGD(kTag, "곱셈 일의자리 숫자는 : %d", q->m_Ones);
    } else {
        Make_Sum(q);
    }
    const int slot = Take_Slot();
    m_Recent_Answer[slot] = q->m_Answer;
    // Factors are stored for products alone, in the same slot as the answer. A sum that takes the
    // slot leaves the older factors there, so they go on being refused until another product
    // replaces them.
    if (q->m_Operator == TZ_Question::OP_MUL) {
        m_Recent_First[slot] = q->m_First;
        m_Recent_Second[slot] = q->m_Second;
    }
    m_pQuestion_List->addObject(q);
}

// The sheet has 11 cells of 46 x 54 to a row. Cell 22, the operand 7 in Add_Question_Sprites, is
// column 0 of row 2, so its corner is at (0, 108).
Sprite* Scene_Game_06::Glyph(int cell) const {
    return Sprite::createWithTexture(m_pTex_No, Rect(46.f * (cell % 11), 54.f * (cell / 11), 46, 54));
}

void Scene_Game_06::Add_Question_Sprites(const TZ_Question* q, int tagBase, const float* xs, float y, float scale) {
    const Size& win = Director::instance().getWinSize();
    // Maps the question to sheet cells: operands start at cell 15, operators at cell 9, and the
    // equals sign is cell 0. The order must match the x arrays, since index i picks the cell, the
    // place and the tag.
    const int cells[4] = {q->m_First + 15, q->m_Operator + 9, q->m_Second + 15, 0};
    for (int i = 0; i < 4; ++i) {
        Sprite* s = Glyph(cells[i]);
        s->setPosition(xs[i] * win.width, y * win.height);
        s->setScaleX(scale * m_fScale_X);
        s->setScaleY(scale * m_fScale_Y);
        m_pPlay_Layer->addChild(s, 4, tagBase + i);
    }
}

void Scene_Game_06::addQuestion01ToScene() {
    const TZ_Question* q = Get_Question(0);
    if (q == nullptr) return;
    Add_Question_Sprites(q, TAG_CURRENT + m_Tag_Base, kCurrentX, kCurrentY, kCurrentScale);
}

void Scene_Game_06::addQuestion02ToScene() {
    const TZ_Question* q = Get_Question(1);
    if (q == nullptr) return;
    // Remembered separately because CorrectAnswer raises m_Tag_Base before these sprites are
    // moved, so the old tags could no longer be worked out from it.
    m_Next_Tag_Base = TAG_NEXT + m_Tag_Base;
    Add_Question_Sprites(q, m_Next_Tag_Base, kNextX, kNextY, kNextScale);
    const int stage = m_pUI != nullptr ? m_pUI->m_Fever_Stage : 0;
    // Reopens input that CorrectAnswer closed, once the new preview is in place. During a chance
    // it stays closed, except in stage 3.
    if (!m_bChance || stage == 3) Touch_On(true);
}

// Runs as the first queued step, when the answered question has left the list and m_Tag_Base has
// been raised. The new question is appended first because the chance draw and the preview both
// read entry 1.
void Scene_Game_06::NextQuestionSettingAndChangeFocusingQuestion() {
    createQuestion();
    const Size& win = Director::instance().getWinSize();
    const float m = m_bChance ? 0.06f : 0.1f;
    const TZ_Question* current = Get_Question(0);
    // The marked question has just moved from entry 1 to entry 0, so its marker travels and grows
    // along with it.
    if (current != nullptr && current->m_bChance_Mark) {
        if (Node* marker = m_pPlay_Layer->getChildByTag(TAG_CHANCE_MARKER)) {
            marker->runAction(Spawn::create({MoveTo::create(m, Point(0.1f * win.width, 0.61f * win.height)),
                                             ScaleTo::create(m, m_fScale_X, m_fScale_Y)}));
        }
    }
    for (int i = 0; i < 4; ++i) {
        Node* s = m_pPlay_Layer->getChildByTag(m_Next_Tag_Base + i);
        if (s == nullptr) continue;
        s->runAction(Spawn::create({MoveTo::create(m, Point(kCurrentX[i] * win.width, kCurrentY * win.height)),
                                    ScaleTo::create(m, kCurrentScale * m_fScale_X, kCurrentScale * m_fScale_Y)}));
        // The old preview must give up its tags before addQuestion02ToScene runs. If m_Tag_Base
        // went from 0 to 1, the old sprites 300-303 become 201-204 and the new preview takes
        // 301-304, which would otherwise overlap.
        s->setTag(TAG_CURRENT + m_Tag_Base + i);
    }
    UpdateAddChanceToQuestion();
    addQuestion02ToScene();
}

// May put a chance marker on the previewed question. Nothing is drawn while automatic answers are
// being counted or in stage 3, and m_bChance_Ready keeps a second marker from appearing while one
// is pending.
void Scene_Game_06::UpdateAddChanceToQuestion() {
    if (m_Chance_Count != 0) return;
    const long draw = QV_lrand48();
    if (m_pUI != nullptr && m_pUI->m_Fever_Stage == 3) return;
    // A rate of 0 from the table means no chance at all.
    if (m_Chance_Rate <= 0 || draw % 10001 > m_Chance_Rate || m_bChance_Ready != 0) return;
    TZ_Question* next = Get_Question(1);
    if (next == nullptr) return;
    m_bChance_Ready = 1;
    const Size& win = Director::instance().getWinSize();
    Animation* anim = Animation::create();
    for (int i = 0; i < 4; ++i) anim->addSpriteFrameWithTexture(m_pTex_Item, Rect(64.f * i, 0, 64, 70));
    anim->setDelayPerUnit(0.08f);
    Sprite* marker = Sprite::createWithTexture(m_pTex_Item, Rect(0, 0, 64, 70));
    marker->setPosition(0.14f * win.width, 0.54f * win.height);
    marker->setScaleX(0.7f * m_fScale_X);
    marker->setScaleY(0.7f * m_fScale_Y);
    m_pPlay_Layer->addChild(marker, 4, TAG_CHANCE_MARKER);
    marker->runAction(RepeatForever::create(Animate::create(anim)));
    next->m_bChance_Mark = true;
}

// --- answering ---------------------------------------------------------------

void Scene_Game_06::Remove_Tagged(int tag) {
    while (Node* n = m_pPlay_Layer->getChildByTag(tag)) m_pPlay_Layer->removeChild(n, true);
}

// The sprite leaves its tag at once so that the next question's sprites can take it.
void Scene_Game_06::Fade_Out_Tagged(int tag, float time) {
    while (Node* n = m_pPlay_Layer->getChildByTag(tag)) {
        // Clearing the tag is also what ends this loop; otherwise getChildByTag would keep
        // returning the same sprite until its fade finished.
        n->setTag(kInvalidTag);
        n->stopAllActions();
        n->runAction(Sequence::create({FadeOut::create(time), CallFuncN::create(this, &Scene_Game_06::RemoveObject)}));
    }
}

void Scene_Game_06::RemoveObject(Node* node) {
    if (node != nullptr) node->removeFromParentAndCleanup(true);
}

Sprite* Scene_Game_06::Tapped_Digit(int digit, float x, float y, int tag) {
    const Size& win = Director::instance().getWinSize();
    // This sheet is a single row indexed by the digit itself, with no offset as in Glyph.
    Sprite* s = Sprite::createWithTexture(m_pTex_No_Count, Rect(46.f * digit, 0, 46, 54));
    s->setPosition(x * win.width, y * win.height);
    s->setScaleX(kCurrentScale * m_fScale_X);
    s->setScaleY(kCurrentScale * m_fScale_Y);
    m_pPlay_Layer->addChild(s, 4, tag);
    return s;
}

void Scene_Game_06::Touch_On(bool on) { setTouchEnabled(on); }

// Schedules the move to the next question and, if asked, an automatic answer 0.08 s after it. That
// gap is longer than the 0.06 s slide used during a chance. Each step is counted here and
// uncounted when it runs, so the two must stay paired or ccTouchesBegan would refuse taps for
// good.
void Scene_Game_06::Queue_Steps(float wait, bool answerAgain) {
    FiniteTimeAction* delay = DelayTime::create(wait);
    FiniteTimeAction* next = CallFunc::create(this, &Scene_Game_06::Step_Done_Next);
    ++m_Pending_Steps;
    if (!answerAgain) {
        runAction(Sequence::create({delay, next}));
        return;
    }
    ++m_Pending_Steps;
    runAction(Sequence::create({delay, next, DelayTime::create(0.08f),
                                CallFunc::create(this, &Scene_Game_06::Step_Done_Answer)}));
}

void Scene_Game_06::Step_Done_Next() {
    // Uncounted before the work, as in Step_Done_Answer, where CorrectAnswer may queue and count
    // new steps straight away.
    --m_Pending_Steps;
    NextQuestionSettingAndChangeFocusingQuestion();
}

void Scene_Game_06::Step_Done_Answer() {
    --m_Pending_Steps;
    // Once the game is finished it no longer answers (and scores) by itself.
    if (m_pUI != nullptr && m_pUI->m_Game_State == Scene_Game_UI::STATE_FINISHED) return;
    CorrectAnswer();
}

// Passes entry 0, whether it was tapped or reached by a queued step. Points for a tapped answer
// are given by the caller beforehand; this method scores in the automatic branch alone. Entry 0 is
// removed here but its successor is made later, so the list is one short until the queued step
// runs.
void Scene_Game_06::CorrectAnswer() {
    TZ_Question* q = Get_Question(0);
    if (q == nullptr) return;
    Touch_On(false);
    const Size& win = Director::instance().getWinSize();
    const float t = m_bChance ? 0.05f : 0.01f;
    const float fade = t / 2.5f;

    // Draws the whole answer afresh, because during a chance nobody has tapped any digits.
    Remove_Tagged(TAG_TAPPED_FIRST);
    Remove_Tagged(TAG_TAPPED_SECOND);
    if (q->m_Digits == 2) {
        Tapped_Digit(q->m_Tens, kTensX, kCurrentY, TAG_TAPPED_FIRST);
        Tapped_Digit(q->m_Ones, kOnesX, kCurrentY, TAG_TAPPED_SECOND);
    } else {
        Tapped_Digit(q->m_Answer, kOneDigitX, kCurrentY, TAG_TAPPED_FIRST);
    }
    for (int i = 0; i < 4; ++i) Fade_Out_Tagged(TAG_CURRENT + m_Tag_Base + i, fade);
    if (q->m_bChance_Mark) Fade_Out_Tagged(TAG_CHANCE_MARKER, fade);
    for (int tag : {TAG_TAPPED_FIRST, TAG_TAPPED_SECOND}) {
        // Iterates over a copy of the child list, so the loop does not depend on the layer's own
        // container. These digits keep their tags while fading, which lets the next tap remove
        // them at once.
        for (Node* n : std::vector<Node*>(m_pPlay_Layer->getChildren())) {
            if (n->getTag() != tag) continue;
            n->runAction(Sequence::create({FadeOut::create(t / 2.f), CallFuncN::create(this, &Scene_Game_06::RemoveObject)}));
        }
    }

    // The mark is tested before m_bChance, so answering a marked question starts the chance. In
    // every branch q is last read before its entry is removed, as the list may hold the last
    // reference to it.
    if (q->m_bChance_Mark) {
        QV_LOGD(kTag, "Scene_Game_06::CorrectAnswer: chance starts");
        m_pQuestion_List->removeObjectAtIndex(0);
        m_bChance = true;
        if (m_pUI != nullptr) m_pUI->Net_Send_Trend_Event();
        Queue_Steps(t / 2.f, true);
    } else if (m_bChance) {
        Play(kSndAuto);
        m_pQuestion_List->removeObjectAtIndex(0);
        // Taken before the count goes up, so the longer 0.6 s pose is shown for the first
        // automatic answer and not restarted by the next ones.
        const bool first = m_Chance_Count == 0;
        ++m_Chance_Count;
        if (m_pUI != nullptr && m_pUI->m_Fever_Stage == 3) {
            // Stage 3 cuts a running chance short: the count jumps to its limit and the block
            // below ends the chance in this same call.
            m_Chance_Count = 3;
            Touch_On(true);
        }
        m_bChance_Ready = 0;
        if (first) Show_Pose(1, 0.6f);
        if (m_pUI != nullptr) {
            m_pUI->Correct_Effect(0.67f * win.width, 0.58f * win.height, 0);
            m_pUI->Set_Score(m_Point, 0.67f * win.width, 0.58f * win.height, 0.3f);
        }
        Show_Mark(TAG_RIGHT_MARK);
        Queue_Steps(fade, true);
    } else {
        m_pQuestion_List->removeObjectAtIndex(0);
        Queue_Steps(fade, false);
    }

    // Comes after Queue_Steps, so the steps queued by the third automatic answer still run. Their
    // answer step finds m_bChance cleared and takes a branch that adds no points. Although touch
    // is on again here, m_Pending_Steps holds taps back until those steps are done.
    if (m_Chance_Count == 3) {
        QV_LOGD(kTag, "찬스가 끝났다");
        Touch_On(true);
        m_bChance = false;
        m_Chance_Count = 0;
    }
    // Raised last, since the fades above need the old base, and before the queued step runs, since
    // that step tags the next row with the new one.
    ++m_Tag_Base;
}

// --- touch -------------------------------------------------------------------

int Scene_Game_06::Button_At(const Point& glPoint) const {
    const Point p = m_pPlay_Layer->convertToNodeSpace(glPoint);
    for (int d = 9; d >= 1; --d) {
        const Node* btn = m_pPlay_Layer->getChildByTag(d);
        if (btn != nullptr && btn->boundingBox().containsPoint(p)) return d;
    }
    return 0;
}

void Scene_Game_06::ccTouchesBegan(const TouchSet& touches) {
    if (touches.empty() || m_pUI == nullptr || m_pUI->m_Game_State != Scene_Game_UI::STATE_PLAYING) return;
    // While steps are pending, entry 0 is already the following question although its sprites are
    // still in the preview row, so a tap would be judged against the wrong one.
    if (m_Pending_Steps > 0) return;
    const TZ_Question* q = Get_Question(0);
    if (q == nullptr) return;
    const int d = Button_At(touches.front()->getLocation());
    if (d == 0) return;
    // A two-digit question left over from stage 2 can still be current in stage 3. It goes to
    // Tap_Quiz, which knows how to take two digits.
    if (m_pUI->m_Fever_Stage == 3 && q->m_Digits == 1) {
        Tap_Bonus(d);
    } else {
        Tap_Quiz(d);
    }
}

void Scene_Game_06::ccTouchesMoved(const TouchSet& touches) {
    if (!touches.empty()) (void)touches.front()->getLocation();
}

void Scene_Game_06::Pop_Button(int digit) {
    Node* btn = m_pPlay_Layer->getChildByTag(digit);
    if (btn == nullptr) return;
    // Stopping a running pop and restoring the full scale keeps quick repeated taps from starting
    // at a half-shrunk size.
    btn->stopAllActions();
    btn->setScaleX(m_fScale_X);
    btn->setScaleY(m_fScale_Y);
    btn->runAction(Sequence::create({ScaleTo::create(0.1f, 0.7f * m_fScale_X, 0.7f * m_fScale_Y),
                                     ScaleTo::create(0.1f, m_fScale_X, m_fScale_Y)}));
}

// Takes one digit per call, with m_Tens_Done telling which one is expected. For 56, a tap on 5
// sets it to 1 and a tap on 6 then completes the answer for double points. A wrong tens digit
// leaves it at 0.
void Scene_Game_06::Tap_Quiz(int d) {
    const TZ_Question* q = Get_Question(0);
    if (m_Tens_Done == 0) {
        Play(kSndBtn);
        Remove_Tagged(TAG_TAPPED_FIRST);
        Remove_Tagged(TAG_TAPPED_SECOND);
        QV_LOGD(kTag, "%d 패드를 터치했다", d);
        Pop_Button(d);
        if (q->m_Digits == 1) {
            Tapped_Digit(d, kOneDigitX, kCurrentY, TAG_TAPPED_FIRST);
            if (d == q->m_Answer) {
                Right_Answer_Feedback(kCurrentY, m_Point);
                CorrectAnswer();
                m_Tens_Done = 0;
            } else {
                Wrong_Tap();
            }
        } else {
            Tapped_Digit(d, kTensX, kCurrentY, TAG_TAPPED_FIRST);
            if (d == q->m_Tens) {
                QV_LOGD(kTag, "10의 자리 정답입니다 다음으로 일의 자리를 맞추세요");
                m_Tens_Done = 1;
            } else {
                Wrong_Tap();
            }
        }
        return;
    }
    Remove_Tagged(TAG_TAPPED_SECOND);
    Tapped_Digit(d, kOnesX, kCurrentY, TAG_TAPPED_SECOND);
    if (d == q->m_Ones) {
        Right_Answer_Feedback(kCurrentY, 2 * m_Point);
        CorrectAnswer();
    } else {
        Wrong_Tap();
    }
    // Reset after a wrong ones digit too, so the player has to enter the tens again.
    m_Tens_Done = 0;
}

// Handles one-digit questions in stage 3. A wrong digit is shown but costs nothing: it returns
// before any scoring and, unlike Wrong_Tap, never reports a miss to the UI.
void Scene_Game_06::Tap_Bonus(int d) {
    const Size& win = Director::instance().getWinSize();
    const TZ_Question* q = Get_Question(0);
    m_bChance_Ready = 0;
    Play(kSndBtn);
    Remove_Tagged(TAG_TAPPED_FIRST);
    Remove_Tagged(TAG_TAPPED_SECOND);
    QV_LOGD(kTag, "%d 패드를 터치했다", d);
    Tapped_Digit(d, kOneDigitX, 0.59f, TAG_TAPPED_FIRST);
    if (d != q->m_Answer) return;  // only the lit button counts in bonus time
    Play(kSndCorrect);
    m_pUI->CHK_Bonus_Time_Target();
    m_pUI->CHK_Bonus_Time_Select();
    Show_Mark(TAG_RIGHT_MARK);
    Show_Pose(1, 0.3f);
    Pop_Button(d);
    m_pUI->Correct_Effect(0.67f * win.width, 0.58f * win.height, 0);
    m_pUI->Set_Score(m_Point, 0.67f * win.width, 0.58f * win.height, 0.3f);
    CorrectAnswer();
    m_Tens_Done = 0;
}

void Scene_Game_06::Right_Answer_Feedback(float y, int points) {
    const Size& win = Director::instance().getWinSize();
    QV_LOGD(kTag, "정답입니다");
    Play(kSndCorrect);
    m_pUI->Correct_Effect(0.67f * win.width, y * win.height, 0);
    m_pUI->Set_Score(points, 0.67f * win.width, y * win.height, 0.3f);
    Show_Mark(TAG_RIGHT_MARK);
    Show_Pose(1, 0.3f);
}

void Scene_Game_06::Wrong_Tap() {
    QV_LOGD(kTag, "오답입니다");
    Play(kSndWrong);
    m_pUI->Miss_Touch(0, 0);
    Show_Mark(TAG_WRONG_MARK);
    Show_Pose(2, 0.3f);
}

// Restarts the flash from transparent, so two answers in quick succession do not leave two fades
// working on the same mark.
void Scene_Game_06::Show_Mark(int tag) {
    Node* mark = m_pPlay_Layer->getChildByTag(tag);
    if (mark == nullptr) return;
    mark->stopAllActions();
    mark->setOpacity(0);
    mark->runAction(Sequence::create({FadeIn::create(0.3f), FadeOut::create(0.3f)}));
}

// --- character ---------------------------------------------------------------

void Scene_Game_06::Show_Pose(int offset, float hold) {
    Sprite* cha = static_cast<Sprite*>(m_pPlay_Layer->getChildByTag(TAG_CHARACTER));
    if (cha == nullptr) return;
    const int n = 3 * m_Cha_State + offset;
    cha->setTextureRect(Rect(128.f * (n % 4), 128.f * (n / 4), 128, 128));
    cha->runAction(Sequence::create({DelayTime::create(hold), CallFunc::create(this, &Scene_Game_06::ChangeChaNormal)}));
}

void Scene_Game_06::ChangeChaNormal() {
    Sprite* cha = static_cast<Sprite*>(m_pPlay_Layer->getChildByTag(TAG_CHARACTER));
    if (cha == nullptr) return;
    const int n = 3 * m_Cha_State;
    cha->setTextureRect(Rect(128.f * (n % 4), 128.f * (n / 4), 128, 128));
}

void Scene_Game_06::Start_Sway(Node* character) {
    // Removes a sway that is still running, so two endless scale actions never compete for the
    // character.
    character->stopActionByTag(kSwayTag);
    Action* sway = RepeatForever::create(Sequence::create(
        {ScaleTo::create(0.3f, m_fScale_X, 1.1f * m_fScale_Y), ScaleTo::create(0.3f, m_fScale_X, m_fScale_Y)}));
    sway->setTag(kSwayTag);
    character->runAction(sway);
}

// Called when the character has shrunk to nothing, so the cell changes unseen. It then grows back
// in 0.1 s, and the sway starts after that because both work on the scale.
void Scene_Game_06::MG06_CharacterChange(Node* character) {
    ChangeChaNormal();
    character->runAction(Sequence::create({ScaleTo::create(0.1f, m_fScale_X, m_fScale_Y),
                                           CallFuncN::create(this, &Scene_Game_06::Start_Sway)}));
}

// Follows the stages in a fixed cycle of states: 2 to 0 at stage 1, 0 to 3 at stage 2, 3 to 1 at
// stage 3, and 1 back to 2 at stage 0. Requiring the previous state makes each change fire once,
// although this runs every frame; a stage met in another state changes nothing.
void Scene_Game_06::Update_Character() {
    const int stage = m_pUI->m_Fever_Stage;
    int next = -1;
    if (stage == 1 && m_Cha_State == 2) next = 0;
    if (stage == 2 && m_Cha_State == 0) next = 3;
    if (stage == 3 && m_Cha_State == 3) next = 1;
    if (stage == 0 && m_Cha_State == 1) next = 2;
    if (next < 0) return;
    m_Cha_State = next;
    Node* cha = m_pPlay_Layer->getChildByTag(TAG_CHARACTER);
    if (cha == nullptr) return;
    // Drops the sway and any pose reset still waiting. MG06_CharacterChange sets the normal pose
    // and restarts the sway, so neither is lost.
    cha->stopAllActions();
    cha->runAction(Sequence::create(
        {ScaleTo::create(0.03f, 0.f), CallFuncN::create(this, &Scene_Game_06::MG06_CharacterChange)}));
}

// Recomputed every frame, so the pad follows stage and question changes without being told. When
// lit, the answer's button stays at full opacity, the others drop to 70 and the hint moves to the
// answer; otherwise all buttons return to 255.
void Scene_Game_06::Update_Hint() {
    const TZ_Question* q = Get_Question(0);
    const bool lit = m_pUI->m_Fever_Stage == 3 && q != nullptr && q->m_Digits == 1;
    Node* hint = m_pPlay_Layer->getChildByTag(TAG_HINT);
    for (int d = 1; d <= 9; ++d) {
        Node* btn = m_pPlay_Layer->getChildByTag(d);
        if (btn == nullptr) continue;
        const bool answer = lit && d == q->m_Answer;
        btn->setOpacity(!lit || answer ? 255 : 70);
        if (answer && hint != nullptr) hint->setPosition(btn->getPosition());
    }
    if (hint != nullptr) hint->setVisible(lit);
}

// Polls the stage from m_pUI, because Fever_Stage_Change stores just the flag and ignores the
// stage number.
void Scene_Game_06::update(float dt) {
    (void)dt;
    if (m_pUI == nullptr) return;
    Update_Character();
    Update_Hint();
}

// --- frame hooks ---------------------------------------------------------------

void Scene_Game_06::Fever_Stage_Change(int stage, bool flag) {
    (void)stage;
    m_bFever_Flag = flag;
    Round_Ready();
}

// The kind of question follows the stage where each question is made; nothing to rebuild here.
void Scene_Game_06::Round_Ready() {}

void Scene_Game_06::Game_Over() {
    g_Info.Set_Last_Game_ID(GAME_ID);
    if (m_pUI != nullptr) m_pUI->GAME_END();
}
