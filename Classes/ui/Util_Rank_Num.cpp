/*
 * Draws a place number on a parent node, with a medal for places 1 to 3. Init creates the medal
 * sprite and the digit label, and Set_Num then picks what they show and where; before Init it does
 * nothing. The animated medal is made by Set_Ani_Star the first time Set_Num needs one. The
 * pointers kept here own nothing, so the parent must outlive the calls that use them.
 */
#include "Util_Rank_Num.h"

#include <cstdio>

#include "Sheet_Loop.h"
#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

namespace {
const char* const kRankPicture = "No_Rank(47x57).png";

struct Medal {
    engine::Rect rect;
    const char* animation;
};
// Places 1 to 3.
const Medal kMedals[3] = {
    {engine::Rect(19, 42, 51, 46), "Eff_Trophy(60x64).png"},
    {engine::Rect(95, 34, 51, 53), "Eff_Medal(60x64).png"},
    {engine::Rect(169, 34, 51, 53), "Eff_Medal(60x64).png"},
};

void Design_Scale(engine::Node* node) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    node->setScaleX(win.width / 480.f);
    node->setScaleY(win.height / 800.f);
}
}  // namespace

Util_Rank_Num::Util_Rank_Num()
    : m_pParent(nullptr), m_pRank_Sprite(nullptr), m_pRank_Label(nullptr), m_Z_Order(0), m_pAni_Sprite(nullptr) {}

Util_Rank_Num::~Util_Rank_Num() = default;

void Util_Rank_Num::Init(engine::Node* parent, int z, bool scale) {
    if (parent == nullptr) {
        return;  // nothing would own the sprites
    }
    m_pParent = parent;
    m_Z_Order = z;
    m_pAni_Sprite = nullptr;
    m_pRank_Sprite = engine::Sprite::create(kRankPicture, engine::Rect(0, 0, 47, 57));
    m_pRank_Label = engine::DigitLabel::create("0123456789", kRankPicture, 23, 33, '0');
    for (engine::Node* n : {static_cast<engine::Node*>(m_pRank_Sprite), static_cast<engine::Node*>(m_pRank_Label)}) {
        // A piece that could not be created is skipped here, and Set_Num does nothing if either is
        // missing.
        if (n == nullptr) {
            continue;
        }
        n->setAnchorPoint(engine::Point(0.5f, 0.5f));
        if (scale) {
            Design_Scale(n);
        }
        parent->addChild(n, z);
    }
}

void Util_Rank_Num::Set_Num(int rank, float x, float y, bool medal) {
    if (m_pRank_Sprite == nullptr || m_pRank_Label == nullptr) {
        return;
    }
    // Place 4, or place 2 with medal off, hides the medal sprite and leaves the number. The test
    // also keeps rank - 1 inside kMedals, here and in Set_Ani_Star.
    const bool hasMedal = medal && rank >= 1 && rank <= 3;
    m_pRank_Sprite->setPosition(x, y);
    m_pRank_Sprite->setVisible(hasMedal);
    if (hasMedal) {
        m_pRank_Sprite->setTextureRect(kMedals[rank - 1].rect);
        Set_Ani_Star(rank);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", rank);
    m_pRank_Label->setString(text);
    m_pRank_Label->setPosition(x, y);
    // Set_Ani_Star gives a new sprite no position, so this has to run after it.
    if (m_pAni_Sprite != nullptr) {
        m_pAni_Sprite->setPosition(x, y);
    }
}

void Util_Rank_Num::Set_Ani_Star(int rank) {
    if (m_pParent == nullptr || m_pAni_Sprite != nullptr) {
        return;  // one animation per widget
    }
    const char* picture = kMedals[rank - 1].animation;
    m_pAni_Sprite = engine::Sprite::create(picture, engine::Rect(0, 0, 60, 64));
    if (m_pAni_Sprite == nullptr) {
        return;
    }
    Design_Scale(m_pAni_Sprite);
    m_pParent->addChild(m_pAni_Sprite, m_Z_Order);
    m_pAni_Sprite->runAction(Make_Sheet_Loop(picture, 60, 64, 4, 3, 0.1f, 0.f));
    // The number stays readable on top of the medal.
    m_pParent->reorderChild(m_pRank_Label, m_Z_Order);
}

// Moves the pieces together without changing the number or the medal; pieces not yet created are
// skipped, so it may be called before Init.
void Util_Rank_Num::Set_Positin(float x, float y) {
    for (engine::Node* n : {static_cast<engine::Node*>(m_pRank_Sprite), static_cast<engine::Node*>(m_pRank_Label),
                            static_cast<engine::Node*>(m_pAni_Sprite)}) {
        if (n != nullptr) {
            n->setPosition(x, y);
        }
    }
}
