/*
 * Builds a character card from separate sprites on a layer of the owner and turns it between a
 * picture side and an ability side. Init_GAME_INFO_CHAR clamps its input, replaces the picture and
 * shine of the last card and reuses the other parts, so one view can show card after card.
 * Fill_Plates sets m_Plate_Count, which the showing and counting methods rely on, so plates are
 * filled before they are shown. Set_Position must follow a build, since building does not place
 * the sprites. Parts made here are retained until Drop or the destructor releases them.
 */
#include "GAME_INFO_CHAR.h"

#include <algorithm>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Sheet_Loop.h"
#include "Util_Ani_Gage.h"
#include "Util_Ani_Number.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {

const char* const kTag = "GAME_INFO_CHAR";

// Label row of each ability kind in "Card_Text(150x26).png".
const float kLabelRow[GAME_INFO_CHAR::ABILITY_COUNT] = {104, 130, 0, 26, 52, 78};

// Kinds 0 and 1 are percentages and kind 2 is a plain number, so 12 reads "+12%" or "+12". Kinds 3
// to 5 share the format in text 157, which has to accept one floating-point value like the others.
const char* Ability_Format(int kind) {
    if (kind <= 1) return "+%.0f%%";
    if (kind == 2) return "+%.0f";
    return g_TEXT.Get_Text(157);
}

template <class T>
T* Hold(T* node) {
    // This retain is the view's own hold, apart from the layer's. Each one is paired with a
    // release in Drop or in the destructor.
    if (node != nullptr) node->retain();
    return node;
}

// Takes a part off whatever holds it and lets it go.
template <class T>
void Drop(T*& node) {
    if (node == nullptr) return;
    // The node leaves its parent first, while the view's hold still keeps it alive; the release
    // comes after. Clearing the pointer lets the next build see that the part is gone.
    if (node->getParent() != nullptr) node->removeFromParent();
    node->release();
    node = nullptr;
}

// Parts made once stay on the layer; a view moved to another layer takes them along.
void Attach(engine::Node* node, engine::Node* layer, int z) {
    // A part already on this layer is left alone, so it keeps its old z order even when a new z is
    // passed.
    if (node == nullptr || node->getParent() == layer) return;
    // Removed without cleanup because the node is added again at once; the view's hold keeps it
    // alive between the two parents.
    if (node->getParent() != nullptr) node->removeFromParentAndCleanup(false);
    layer->addChild(node, z);
}

void Show(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

}  // namespace

GAME_INFO_CHAR::GAME_INFO_CHAR()
    : m_pLayer(nullptr),
      m_bEvert(false),
      m_pChar_Sprite(nullptr),
      m_pBack_Sprite(nullptr),
      m_fAbility{},
      m_pAbility_Plate{},
      m_Ability_Kind{-1, -1, -1, -1},
      m_pAbility_Number{},
      m_pLevel_Gage(nullptr),
      m_pLevel_Sprite(nullptr),
      m_Level(0),
      m_pInten_Mark(nullptr),
      m_Show_Type(0),
      m_fScale(1.0f),
      m_pRare_Effect(nullptr),
      m_pOverlay(nullptr),
      m_Plate_Count(0) {
    const engine::Size win = engine::Director::instance().getWinSize();
    // Sizes are laid out for a 480 x 800 window. A window of 720 x 1280 gives 1.5 across and 1.6
    // down, so the two scales may differ.
    m_fScale_X = win.width / 480.0f;
    m_fScale_Y = win.height / 800.0f;
}

GAME_INFO_CHAR::~GAME_INFO_CHAR() {
    // The sprites stay where they are: only this view's hold on them ends.
    engine::Node* parts[] = {m_pChar_Sprite, m_pBack_Sprite,   m_pAbility_Plate[0], m_pAbility_Plate[1],
                             m_pAbility_Plate[2], m_pAbility_Plate[3], m_pAbility_Number[0], m_pAbility_Number[1],
                             m_pAbility_Number[2], m_pAbility_Number[3], m_pLevel_Gage, m_pLevel_Sprite,
                             m_pInten_Mark, m_pRare_Effect};
    // m_pOverlay is not in the list because this class only positions it and never retains it.
    for (engine::Node* part : parts) {
        if (part != nullptr) part->release();
    }
}

void GAME_INFO_CHAR::Init_GAME_INFO_CHAR(engine::Node* layer, int z, int unused, int wChar_ID, unsigned short level,
                                         float scale, int s_Type) {
    (void)unused;
    // The early returns here and below come before any part is touched, so the view goes on
    // showing what it had.
    if (layer == nullptr) return;
    if (g_Info.m_pCHAR_INFO == nullptr || g_Info.m_CHAR_INFO_Count <= 0) {
        QV_LOGE(kTag, "no card definitions: card %d not shown", wChar_ID);
        return;
    }
    int id = wChar_ID;
    if (id < 0 || id >= g_Info.m_CHAR_INFO_Count) {
        QV_LOGW(kTag, "card id %d outside the table of %d", id, g_Info.m_CHAR_INFO_Count);
        // In a table of 50 cards, id 60 becomes 49 and id -3 becomes 0, so the lookup below stays
        // inside the table.
        id = id < 0 ? 0 : g_Info.m_CHAR_INFO_Count - 1;
    }
    const CHAR_INFO& def = g_Info.m_pCHAR_INFO[id];
    int grade = def.m_Grade;
    // The grade also picks a row of the strengthening mark sheet further down, so it has to stay
    // within 0 to 3.
    if (grade < 0 || grade > 3) {
        QV_LOGW(kTag, "card %d: grade %d outside 0 to 3, shown as 0", id, grade);
        grade = 0;
    }
    int lv = level;
    if (lv > LEVEL_MAX) {
        QV_LOGW(kTag, "card %d: level %d above %d", id, lv, LEVEL_MAX);
        lv = LEVEL_MAX;
    }
    std::copy(def.m_Bonus, def.m_Bonus + ABILITY_COUNT, m_fAbility);
    m_Level = lv;
    m_Show_Type = s_Type;
    m_fScale = scale;
    QV_LOGD(kTag, "GAME_INFO_CHAR::Init_GAME_INFO_CHAR: s_Type = %d, wChar_ID = %d", s_Type, wChar_ID);

    // Picture and shine depend on the card, so they are made anew each time. The remaining parts
    // look the same for every card apart from their texture rectangle, text or visibility, and are
    // kept.
    Drop(m_pChar_Sprite);
    Drop(m_pRare_Effect);

    const float sx = m_fScale_X * scale;
    const float sy = m_fScale_Y * scale;
    auto scaled = [sx, sy](engine::Sprite* s) {
        s->setScaleX(sx);
        s->setScaleY(sy);
        return s;
    };

    m_pChar_Sprite = Hold(scaled(engine::Sprite::create(
        def.m_Pic, engine::Rect(def.m_Rect_X, def.m_Rect_Y, def.m_Rect_W, def.m_Rect_H))));
    layer->addChild(m_pChar_Sprite, z);

    if (grade == 3) {
        m_pRare_Effect = Hold(engine::Sprite::create("Eff_Card_S(84x118).png", engine::Rect(0, 0, 84, 118)));
        // The shine cell is 84 x 118, half the 168 x 236 of the card back in each direction, hence
        // the factor of 2.
        m_pRare_Effect->setScaleX(2 * scale * m_fScale_X);
        m_pRare_Effect->setScaleY(2 * scale * m_fScale_Y);
        // One plus one blending adds the shine's colours to the picture, so its black areas leave
        // the picture unchanged.
        m_pRare_Effect->setBlendFunc({engine::BLEND_ONE, engine::BLEND_ONE});
        layer->addChild(m_pRare_Effect, z);
        m_pRare_Effect->runAction(Make_Sheet_Loop("Eff_Card_S(84x118).png", 84, 118, 3, 4, 0.05f, 3.0f));
    }

    // A picture-only card never needs the ability side, so its parts are not created and may stay
    // null. Later code has to allow for that.
    if (s_Type != TYPE_PICTURE) {
        if (m_pBack_Sprite == nullptr) {
            m_pBack_Sprite = Hold(scaled(engine::Sprite::create("Card_Back(168x236).png", engine::Rect(0, 0, 168, 236))));
            m_pBack_Sprite->setAnchorPoint(engine::Point(0.5f, 0.5f));
        }
        Attach(m_pBack_Sprite, layer, z + 1);
        m_pBack_Sprite->setVisible(false);
        for (int i = 0; i < PLATE_COUNT; ++i) {
            if (m_pAbility_Plate[i] == nullptr) {
                m_pAbility_Plate[i] =
                    Hold(scaled(engine::Sprite::create("Card_Text(150x26).png", engine::Rect(0, 0, 150, 26))));
                m_pAbility_Plate[i]->setAnchorPoint(engine::Point(0.5f, 0.5f));
            }
            Attach(m_pAbility_Plate[i], layer, z + 1);
            if (m_pAbility_Number[i] == nullptr) {
                m_pAbility_Number[i] = Hold(Util_Ani_Number::create());
                m_pAbility_Number[i]->Init(layer, z + 1, "+%.0f%%", m_fScale_X, m_fScale_Y, scale);
            }
            Attach(m_pAbility_Number[i], layer, z + 1);
        }
    }
    Show_Plates(false);

    if (m_pLevel_Sprite == nullptr) {
        m_pLevel_Sprite = Hold(scaled(engine::Sprite::create("Cha_Lv(60x60).png", engine::Rect(0, 0, 60, 60))));
    }
    Attach(m_pLevel_Sprite, layer, z + 1);
    if (lv > 0) {
        // The badges stand five to a row, starting with level 1. Level 7 is index 6, which gives
        // column 1 and row 1, so the rectangle starts at (60, 60). Level 0 has no badge and is
        // skipped, as its index would be -1.
        m_pLevel_Sprite->setTextureRect(engine::Rect(60 * ((lv - 1) % 5), 60 * ((lv - 1) / 5), 60, 60));
    }

    // The mark is created only when a level-10 card first needs it. Once made it stays with the
    // view, so the lines below must hide it again for lower levels.
    if (lv == LEVEL_MAX && m_pInten_Mark == nullptr) {
        m_pInten_Mark = Hold(scaled(engine::Sprite::create("Cha_Inten_Mark(110x60).png", engine::Rect(0, 0, 110, 60))));
    }
    if (m_pInten_Mark != nullptr) {
        Attach(m_pInten_Mark, layer, z + 1);
        // One row of 60 pixels for each grade: grade 2 starts at y = 120.
        if (lv == LEVEL_MAX) m_pInten_Mark->setTextureRect(engine::Rect(0, 60 * grade, 110, 60));
        m_pInten_Mark->setVisible(lv == LEVEL_MAX);
    }

    if (m_pLevel_Gage == nullptr) {
        m_pLevel_Gage = Hold(Util_Ani_Gage::create());
        m_pLevel_Gage->Init(layer, z + 1, "Card_Back_gauge(150x6).png", 0, LEVEL_MAX, 150, 6, m_fScale_X, m_fScale_Y,
                            scale, 0);
    }
    Attach(m_pLevel_Gage, layer, z + 1);

    m_pLevel_Sprite->setVisible(lv != 0);
    m_pLevel_Gage->setRate(static_cast<float>(lv));
    m_pLevel_Gage->setVisible(false);

    // This must come before Show_Plates(true) below, which shows only as many plates as were
    // filled here.
    if (s_Type != TYPE_PICTURE) Set_Abillity();

    if (s_Type == TYPE_BOTH) {
        m_pBack_Sprite->setVisible(true);
        // Yellow marks unraised values and orange those raised by level. Set_Evert uses white in
        // place of yellow.
        Set_Number_Color(lv == 0 ? engine::Color3B(255, 255, 0) : engine::Color3B(255, 127, 0));
        Show_Plates(true);
        m_pLevel_Gage->setVisible(true);
    } else if (s_Type == TYPE_FLIP && m_bEvert) {
        Show_Plates(true);
    }
    m_pLayer = layer;
}

int GAME_INFO_CHAR::Get_Plate_Count() const { return m_Plate_Count; }

void GAME_INFO_CHAR::Fill_Plates(int level, bool recordKinds) {
    if (m_pAbility_Plate[0] == nullptr) return;  // a picture-only view has no plates
    const float rate = g_Info.m_fCHAR_Lv_Rate;
    m_Plate_Count = 0;
    for (int kind = 0; kind < ABILITY_COUNT; ++kind) {
        const float v = m_fAbility[kind];
        // Written as a negation so that a NaN is skipped along with zero and negative values.
        // Skipped kinds leave no gap, because plates are numbered by what was filled: with only
        // kinds 1 and 4 set, they land on plates 0 and 1.
        if (!(v > 0)) continue;
        if (m_Plate_Count == PLATE_COUNT) {
            // Four plates: the first four abilities in kind order are shown.
            QV_LOGW(kTag, "more than %d abilities: kind %d not shown", PLATE_COUNT, kind);
            continue;
        }
        const int i = m_Plate_Count++;
        m_pAbility_Plate[i]->setTextureRect(engine::Rect(0, kLabelRow[kind], 150, 26));
        m_pAbility_Number[i]->setText(Ability_Format(kind));
        // Each level adds the same share of the base value, without compounding. With a rate of
        // 0.1, a value of 10 at level 5 shows 10 + 10 * 0.1 * 5 = 15.
        const float shown = level == 0 ? v : v + v * rate * static_cast<float>(level);
        m_pAbility_Number[i]->setNumber(shown, shown);
        if (recordKinds) m_Ability_Kind[i] = kind;
    }
    if (recordKinds) {
        // Slots past the last filled plate are reset, so no kind of an earlier card remains in
        // them.
        for (int i = m_Plate_Count; i < PLATE_COUNT; ++i) m_Ability_Kind[i] = -1;
    }
}

void GAME_INFO_CHAR::Set_Abillity() { Fill_Plates(m_Level, true); }

void Make_Abillty(GAME_INFO_CHAR* card, const float values[6], int level) {
    if (card == nullptr || values == nullptr) return;
    // The caller's values replace the card's own, so a later Set_Abillity would work from them.
    // The recorded kinds and m_Level stay as they were, and the visibility of the plates is not
    // changed here.
    std::copy(values, values + GAME_INFO_CHAR::ABILITY_COUNT, card->m_fAbility);
    card->Fill_Plates(std::clamp(level, 0, static_cast<int>(GAME_INFO_CHAR::LEVEL_MAX)), false);
}

void GAME_INFO_CHAR::Show_Plates(bool show) {
    for (int i = 0; i < PLATE_COUNT; ++i) {
        // With two plates filled, plates 2 and 3 are hidden even when show is true, so leftovers
        // of an earlier card do not appear.
        const bool on = show && i < m_Plate_Count;
        Show(m_pAbility_Plate[i], on);
        Show(m_pAbility_Number[i], on);
    }
}

void GAME_INFO_CHAR::Set_Number_Color(const engine::Color3B& color) {
    for (Util_Ani_Number* n : m_pAbility_Number) {
        if (n != nullptr) n->setCol(color);
    }
}

void GAME_INFO_CHAR::Set_Evert() {
    // Both sides must exist to turn the card. A view that has only ever been picture-only has no
    // back, and a reset one has no picture, so the call does nothing.
    if (m_pChar_Sprite == nullptr || m_pBack_Sprite == nullptr) return;
    // The new side is worked out first and stored in m_bEvert only at the end; everything in
    // between follows toAbility.
    const bool toAbility = !m_bEvert;
    Show(m_pChar_Sprite, !toAbility);
    Show(m_pRare_Effect, !toAbility);
    Show(m_pBack_Sprite, toAbility);
    if (toAbility) {
        Set_Number_Color(m_Level == 0 ? engine::Color3B(255, 255, 255) : engine::Color3B(255, 127, 0));
        Show_Plates(true);
        // Level 0 has no raised values to animate, and Set_Run would return at once anyway.
        if (m_Level > 0) Set_Run();
    } else {
        Show_Plates(false);
    }
    if (m_Level > 0) {
        Show(m_pLevel_Gage, toAbility);
        Show(m_pLevel_Sprite, !toAbility);
    }
    if (m_pInten_Mark != nullptr) {
        // The mark belongs to level-10 cards only, whatever view held it before.
        Show(m_pInten_Mark, !toAbility && m_Level == LEVEL_MAX);
        Show(m_pLevel_Gage, toAbility);
    }
    m_bEvert = toAbility;
}

void GAME_INFO_CHAR::Set_Evert2() {
    if (m_bEvert) Set_Evert();
}

void GAME_INFO_CHAR::Set_Run() {
    if (m_Level <= 0) return;
    // Only filled plates run. A count above zero also means the numbers exist, since Fill_Plates
    // leaves the count alone when there are no plates.
    for (int i = 0; i < m_Plate_Count; ++i) m_pAbility_Number[i]->Set_Run();
    if (m_pLevel_Gage != nullptr) m_pLevel_Gage->Set_Run(0.05f);
}

// Offsets are fractions of the scaled 168 x 236 card, so the layout keeps its proportions at any
// scale. The picture, shine, overlay, level badge and mark follow x, while the card back, plates,
// numbers and gauge follow X.
void GAME_INFO_CHAR::Set_Position(float x, float y, float dx) {
    const float W = 168 * m_fScale_X;
    const float H = 236 * m_fScale_Y;
    const float k = m_fScale;
    // Only the type that shows both sides at once moves the ability side by dx; on a card that
    // turns over, the two sides share one centre.
    const float X = m_Show_Type == TYPE_BOTH ? x + dx : x;
    const engine::Point centre(x, y);
    if (m_pChar_Sprite != nullptr) m_pChar_Sprite->setPosition(centre);
    if (m_pRare_Effect != nullptr) m_pRare_Effect->setPosition(centre);
    if (m_pOverlay != nullptr) m_pOverlay->setPosition(centre);
    if (m_pBack_Sprite != nullptr) m_pBack_Sprite->setPosition(X, y);
    for (int i = 0; i < PLATE_COUNT; ++i) {
        if (m_pAbility_Plate[i] != nullptr) {
            // Plates go downwards in steps of 0.22 of the card height. At scale 1 in a 480 x 800
            // window, plate 0 sits about 87.3 above the centre and plate 1 about 35.4 above it.
            m_pAbility_Plate[i]->setPosition(X + 0.01f * W * k, y + 0.37f * H * k - 0.22f * i * H * k);
        }
        if (m_pAbility_Number[i] != nullptr) {
            m_pAbility_Number[i]->setPos(engine::Point(X + 0.45f * W * k, y + 0.265f * H * k - 0.22f * i * H * k));
        }
    }
    if (m_pLevel_Gage != nullptr) m_pLevel_Gage->setPos(engine::Point(X - 0.45f * W * k, y + 0.45f * H * k));
    if (m_pLevel_Sprite != nullptr) m_pLevel_Sprite->setPosition(x + 0.30f * W * k, y - 0.23f * H * k);
    if (m_pInten_Mark != nullptr) m_pInten_Mark->setPosition(x - 0.16f * W * k, y - 0.23f * H * k);
}

void GAME_INFO_CHAR::Set_Reset() {
    m_bEvert = false;
    // Dropping the picture is what makes Has_Card() false.
    Drop(m_pChar_Sprite);
    Drop(m_pRare_Effect);
    // The back and plates are only hidden, not released, so the next build can use them again.
    Show(m_pBack_Sprite, false);
    Show_Plates(false);
    // A build makes the badge and the gauge in the same run, so this one check covers both
    // pointers.
    if (m_pLevel_Sprite != nullptr) {
        m_pLevel_Gage->setRate(0);
        m_pLevel_Gage->setVisible(m_Show_Type == TYPE_BOTH);
        m_pLevel_Sprite->setVisible(false);
    }
    // Dropped rather than kept: a later level-10 card makes a new one.
    Drop(m_pInten_Mark);
}
