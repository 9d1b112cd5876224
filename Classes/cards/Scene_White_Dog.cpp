/*
 * Gives the shared affection screen its dog: a looping idle figure, one motion per action, and a
 * bonus card that is shuffled, revealed and turned over. The base scene drives it through the
 * virtual hooks. A touch or an action goes to Run_Motion, whose sequence ends in Love_Motion_End,
 * which restarts the idle loop and hands control back to the base. The card hooks share m_Card and
 * m_bFlip and read the bonus table in g_Info; they use the sprites unchecked, so
 * Build_Bonus_Content has to run before them.
 */
#include "Scene_White_Dog.h"

#include "Card_Bag_Layout.h"
#include "Info.h"
#include "Random_Draw.h"
#include "Screen_Util.h"
#include "Util_Ani_Number.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/CallFunc.h"
#include "engine/FadeOut.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Repeat.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

using card_bag::Cell;
using card_bag::Etc_Button;

namespace {

// Filled by position, so a field added to or moved within Look shifts the values here. The base
// keeps only a reference to it, which is why it has static storage.
const Scene_Love_Place::Look kDog_Look = {
    Love_Rules::PLACE_DOG,
    13,
    0.f,
    24.f,
    0.f,
    0.f,
    0.f,
    0,
    {{162, 248}, {162, 248}, {0, 310}},
    100,
    99999,
    99999,
    99999,
    99999,
    50.f,
    45,
    {0.59f, 0.53f, 0.55f, 0.57f, 0.59f},
    {{0, 0}, {170, 0}, {0, 126}},
    "Tuto_FK(480x800).png",
    3,
    "heartAni(64x64).png",
    {0, 0, 64, 64},
};

constexpr float kCard_Scale = 0.66f;
// Cell size common to the dog sheets; the origins below are multiples of it, so {402, 196} is the
// third column of the second row.
constexpr float kCell_W = 201.f;
constexpr float kCell_H = 196.f;

struct Motion {
    const char* sheet;
    int frames;
    // The pointer carries no length: frames must not exceed the rows of the array it points to.
    const float (*cells)[2];
    float delay;
    int times;  // 0: forever
    const char* sound;
};

const float kSix[][2] = {{0, 0}, {201, 0}, {402, 0}, {0, 196}, {201, 196}, {402, 196}};
const float kTen[][2] = {{0, 0},     {201, 0},   {402, 0},   {603, 0}, {0, 196},
                         {201, 196}, {402, 196}, {603, 196}, {0, 392}, {201, 392}};
const float kNine[][2] = {{0, 0},     {201, 0}, {402, 0},   {0, 196},  {201, 196},
                          {402, 196}, {0, 392}, {201, 392}, {402, 392}};
const float kFive[][2] = {{0, 0}, {201, 0}, {402, 0}, {603, 0}, {804, 0}};

// Indexed by the MOTION_ values, so the order must match that enum. Running time is frames x delay
// x times: the ball takes 10 x 0.05 x 3 = 1.5 seconds, the hug 9 x 0.05 x 4 = 1.8.
const Motion kMotions[Scene_White_Dog::MOTION_COUNT] = {
    {"FK_Stand_Ani.png", 6, kSix, 0.1f, 0, nullptr},
    {"FK_Bark_Ani.png", 6, kSix, 0.1f, 1, "SOUND_FK_Touch.wav"},
    {"FK_Dance_Ani.png", 6, kSix, 0.1f, 3, "SOUND_FK_Dance.wav"},
    {"FK_Handstand_Ani.png", 10, kTen, 0.05f, 3, "SOUND_FK_Handstand.wav"},
    {"FK_Ball_Ani.png", 10, kTen, 0.05f, 3, "SOUND_FK_Ball.wav"},
    {"FK_Hug_Ani.png", 9, kNine, 0.05f, 4, "SOUND_FK_Hug.wav"},
    {"FK_Joke_Ani.png", 5, kFive, 0.1f, 3, "SOUND_FK_Joke.wav"},
};

engine::Animate* Animate_Of(const Motion& m) {
    engine::Animation* a = engine::Animation::create();
    for (int i = 0; i < m.frames; ++i) {
        a->addSpriteFrameWithFileName(m.sheet, engine::Rect(m.cells[i][0], m.cells[i][1], kCell_W, kCell_H));
    }
    a->setDelayPerUnit(m.delay);
    return engine::Animate::create(a);
}

// Takes an extra reference, so a node kept in m_Card stays valid even if its layer lets go of it;
// each one needs a matching release.
template <class T>
T* Held(T* node) {
    node->retain();
    return node;
}

}  // namespace

Scene_White_Dog* Scene_White_Dog::create() { return engine::createObject<Scene_White_Dog>(); }

engine::Scene* Scene_White_Dog::scene() {
    engine::Scene* s = engine::Scene::create();
    if (Scene_White_Dog* dog = create()) s->addChild(dog);
    return s;
}

Scene_White_Dog::Scene_White_Dog() : Scene_Love_Place(kDog_Look) {}

Scene_White_Dog::~Scene_White_Dog() = default;

bool Scene_White_Dog::init() {
    // m_pSkip_Title belongs to the base and starts out null, so it may be touched only once the
    // base init has succeeded.
    if (!Scene_Love_Place::init()) return false;
    // The platform edition shows the skip popup without the action's title.
    if (g_Client_Type == 2) m_pSkip_Title->setVisible(false);
    return true;
}

// The void pointer is cast straight to the base type, so the thread has to be started with a
// Scene_Love_Place pointer, not one to another type in the hierarchy.
void* Scene_White_Dog::do_Socket_Scene_Love_Talk(void* arg) {
    Thread_Talk(static_cast<Scene_Love_Place*>(arg));
    return nullptr;
}

void* Scene_White_Dog::do_Socket_Scene_Love_Bonus(void* arg) {
    Thread_Bonus(static_cast<Scene_Love_Place*>(arg));
    return nullptr;
}

// ===========================================================================
// the dog
// ===========================================================================

void Scene_White_Dog::Build_Reaction() {
    for (const Motion& m : kMotions) engine::TextureCache::instance().addImage(m.sheet);
    engine::TextureCache::instance().addImage("heartAni(64x64).png");
    m_pDog = Scaled(Cell("FK_Stand_Ani.png", 0, 0, kCell_W, kCell_H), 0.5f, 0.6f);
    // Anchored at the middle of the bottom edge, so the dog stands on its position instead of
    // being centred on it.
    m_pDog->setAnchorPoint(engine::Point(0.5f, 0.f));
    addChild(m_pDog, 0);
    Idle();
}

void Scene_White_Dog::Idle() { m_pDog->runAction(engine::RepeatForever::create(Animate_Of(kMotions[MOTION_IDLE]))); }

// Stopping the old actions also drops the old sequence's closing callback, so a motion cut short
// never reports its end; the new one's Love_Motion_End serves for both. Not for MOTION_IDLE, which
// has a repeat count of 0 and no sound.
void Scene_White_Dog::Run_Motion(int motion) {
    const Motion& m = kMotions[motion];
    m_pDog->stopAllActions();
    m_pDog->runAction(engine::Sequence::create({engine::Repeat::create(Animate_Of(m), static_cast<unsigned>(m.times)),
                                                engine::CallFunc::create(this, &Scene_White_Dog::Love_Motion_End)}));
    Play(m.sound);
}

void Scene_White_Dog::Play_Reaction(int action) {
    Make_Talk();
    // Actions 0 to 4 map to table rows 2 to 6: action 2 plays row 4, the handstand.
    Run_Motion(MOTION_ACTION_0 + action);
}

bool Scene_White_Dog::Touch_Reaction(const engine::Point& p) {
    // The test uses the whole cell rectangle, so a touch on an empty corner of the picture counts
    // too.
    if (!m_pDog->boundingBox().containsPoint(p)) return false;
    // Accepted at any time: it cuts a running motion short.
    Fade_Chat(false);
    Run_Motion(MOTION_BARK);
    return true;
}

// Idle does not stop what is running, so the finished motion is cleared first, or two animations
// would change the same sprite.
void Scene_White_Dog::Love_Motion_End() {
    m_pDog->stopAllActions();
    Idle();
    Scene_Love_Place::Love_Motion_End();
}

// ===========================================================================
// the bonus card
// ===========================================================================

void Scene_White_Dog::Build_Bonus_Content() {
    // The scale is set after Scaled, so what stands is the card factor times the screen scale.
    auto card = [this](engine::Sprite* s, float x, float y) {
        Scaled(s, x, y);
        s->setScaleX(kCard_Scale * m_fScale_X);
        s->setScaleY(kCard_Scale * m_fScale_Y);
        return s;
    };
    // The card view's parts, made here rather than by the view itself.
    m_Card.m_pChar_Sprite = Held(card(Cell("card_FK_01(168x236).png", 0, 0, 168, 236), 0.5f, 0.6f));
    m_pBonus_Layer->addChild(m_Card.m_pChar_Sprite, 0);
    m_Card.m_pBack_Sprite = Held(card(Cell("Card_Back(168x236).png", 0, 0, 168, 236), 0.5f, 0.6f));
    m_Card.m_pBack_Sprite->setVisible(false);
    m_pBonus_Layer->addChild(m_Card.m_pBack_Sprite, 0);
    // Each row lies 0.043 of the height from the one before: plate 2 is at 0.673 - 0.086 = 0.587
    // and its number at 0.563. Plates and numbers sit at z 1 over the card's 0, and all start
    // hidden.
    for (int j = 0; j < GAME_INFO_CHAR::PLATE_COUNT; ++j) {
        const float fj = static_cast<float>(j);
        engine::Sprite* plate = Held(card(Cell("Card_Text(150x26).png", 0, 26, 150, 26), 0.502f, 0.673f - 0.043f * fj));
        plate->setVisible(false);
        m_pBonus_Layer->addChild(plate, 1);
        m_Card.m_pAbility_Plate[j] = plate;
        Util_Ani_Number* number = Held(Util_Ani_Number::create());
        number->Init(m_pBonus_Layer, 1, "+%.0f%%", m_fScale_X, m_fScale_Y, kCard_Scale);
        number->setPos(engine::Point(0.6f * W(), (0.649f - 0.043f * fj) * H()));
        number->setVisible(false);
        m_pBonus_Layer->addChild(number, 1);
        m_Card.m_pAbility_Number[j] = number;
    }
    m_pCard_Flash = Scaled(Cell("Eff_inCard(148x191).png", 0, 0, 148, 191), 0.5f, 0.6f);
    m_pCard_Flash->setVisible(false);
    m_pBonus_Layer->addChild(m_pCard_Flash, 11);
}

void Scene_White_Dog::Result_Items(std::vector<engine::MenuItem*>& items) {
    // The push order is the menu order. The handlers capture this, so the items must not outlive
    // the scene.
    items.push_back(Etc_Button(113, 255, [this](engine::Ref* s) { Callback_ReLove(s); }));
    items.push_back(Etc_Button(113, 357, [this](engine::Ref* s) { Callback_Info(s); }));
    items.push_back(Etc_Button(226, 255, [this](engine::Ref* s) { Callback_Game(s); }));
}

void Scene_White_Dog::Show_Record(int index) {
    // An index outside the table leaves the previous picture standing.
    if (index < 0 || index >= Info::WD_BONUS_COUNT) return;
    const WD_BONUS_INFO& b = g_Info.m_WD_BONUS_INFO[index];
    // Only the cell changes: the picture stays the one loaded at init.
    m_Card.m_pChar_Sprite->setTextureRect(engine::Rect(static_cast<float>(b.m_Rect_X), static_cast<float>(b.m_Rect_Y),
                                                       static_cast<float>(b.m_Rect_W), static_cast<float>(b.m_Rect_H)));
}

void Scene_White_Dog::Show_Values(bool on) {
    m_Card.m_pChar_Sprite->setVisible(!on);
    m_Card.m_pBack_Sprite->setVisible(on);
    // With two plates in use, rows 0 and 1 show and the rest hide; on the picture side the count
    // is 0, which hides them all.
    const int shown = on ? m_Card.Get_Plate_Count() : 0;
    for (int j = 0; j < GAME_INFO_CHAR::PLATE_COUNT; ++j) {
        m_Card.m_pAbility_Plate[j]->setVisible(j < shown);
        m_Card.m_pAbility_Number[j]->setVisible(j < shown);
    }
}

void Scene_White_Dog::Callback_Heart_Bonus(engine::Ref* sender) {
    // A new draw starts on the picture side.
    m_pCard_Flash->setVisible(false);
    m_bFlip = false;
    // The shuffle changes only the picture sprite, so on a card left on its values side it would
    // run unseen. The flag and the view are reset together to keep the next turn in step.
    Show_Values(false);
    Scene_Love_Place::Callback_Heart_Bonus(sender);
}

void Scene_White_Dog::Callback_Info(engine::Ref*) {
    Play("SOUND_UI_Click.wav");
    m_bFlip = !m_bFlip;
    Show_Values(m_bFlip);
}

// The remainder stays within the shuffle's range of 0 to 5: a random 17 starts on card 5.
int Scene_White_Dog::Reveal_Start() { return static_cast<int>(QV_lrand48() % 6); }

void Scene_White_Dog::Reveal_Begin(int bonus) { Show_Record(bonus); }

void Scene_White_Dog::Reveal_Frame(int frame) {
    Show_Record(frame);
    Play("SOUND_card_shuffle.wav");
}

void Scene_White_Dog::Reveal_End(int bonus) {
    // The flash keeps the size it grew to: a later draw of the visit only fades it.
    m_pCard_Flash->stopAllActions();
    // An earlier fade leaves the flash at opacity 0, so it has to be made opaque again before it
    // can show.
    m_pCard_Flash->setOpacity(255);
    m_pCard_Flash->setVisible(true);
    m_pCard_Flash->runAction(engine::Spawn::create(
        {engine::ScaleTo::create(0.3f, 1.2f * m_fScale_X, 1.2f * m_fScale_Y), engine::FadeOut::create(0.3f)}));
    Show_Record(bonus);
    // Show_Record's range check covers only its own read, so the index is tested again before this
    // one.
    if (bonus >= 0 && bonus < Info::WD_BONUS_COUNT) Make_Abillty(&m_Card, g_Info.m_WD_BONUS_INFO[bonus].m_Bonus, 0);
    Play("SOUND_card_shuffle.wav");
    Play("SOUND_card_result.wav");
}

void Scene_White_Dog::After_Bonus(int) { Make_Talk(); }

// ===========================================================================
// the ways out: straight to the game selection
// ===========================================================================

void Scene_White_Dog::Leave_By_Close() {
    Self_Clean();
    Play("SOUND_UI_Click.wav");
    Screen_Util::Show_Scene(Info::Make_Screen(3));
}

void Scene_White_Dog::Leave_By_Back_Key() { Leave_By_Close(); }
