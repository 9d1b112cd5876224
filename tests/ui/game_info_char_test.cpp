/*
 * Checks the card view that shows a picture on one side and ability plates on the other, built
 * from a small card table. A test calls Init_GAME_INFO_CHAR() with a definition, a level and a
 * type, turns the view with Set_Evert(), and reads sprites, labels and gauge directly from its
 * members. Turning starts a count-up of one second, so values are compared both during and after
 * it. Set_Reset() takes the sprites out of the layer again, while a second Init without it has to
 * replace what the first one built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Card_Table_Fixture.h"
#include "GAME_INFO_CHAR.h"
#include "Ui_Fixture.h"
#include "Util_Ani_Gage.h"
#include "Util_Ani_Number.h"
#include "engine/Clock.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"

namespace {

using engine::Color3B;
using engine::Rect;

// The layer and the test kit come from Ui_Fixture; this class adds the card table, one view that
// the tests reuse, and readers for what it shows.
class GameInfoCharTest : public Ui_Fixture {
protected:
    Card_Table_Fixture cards{{
        {0, {10, 0, 0, 0.5f, 0, 0}},  // 0: a percentage and a multiplier
        {3, {0, 0, 30, 0, 0, 0}},     // 1: top grade, a plain amount
        {2, {5, 5, 5, 5, 5, 0}},      // 2: five abilities for four plates
        {1, {0, 20, 0, 0, 0, 1.5f}},  // 3: the last definition
    }};
    GAME_INFO_CHAR card;

    // Collects the number texts of visible plates in plate order, so an empty result means that
    // the ability side is hidden. The plates have to exist: a view of the picture-only type has
    // null pointers here.
    std::vector<std::string> Shown_Numbers() const {
        std::vector<std::string> out;
        for (int i = 0; i < GAME_INFO_CHAR::PLATE_COUNT; ++i) {
            if (card.m_pAbility_Plate[i]->isVisible()) out.push_back(card.m_pAbility_Number[i]->m_pLabel->getString());
        }
        return out;
    }
    bool Gauge_Shown() const { return card.m_pLevel_Gage->m_pBar->isVisible(); }
    // The gauge fills by widening the part of the texture it shows, so the width of that rectangle
    // is its current value, at 15 per level.
    float Gauge_Width() const { return card.m_pLevel_Gage->m_pBar->getTextureRect().size.width; }
};

TEST_F(GameInfoCharTest, AbilitySideShowsPositiveKindsAtTheirLevel) {
    // A level adds a fifth of the base value: 30 at level 3 gives 30 * 1.6 = 48, and 1.5 at level
    // 1 gives 1.80. The first two kinds are percentages, the third is a plain amount and the last
    // three are multipliers with two decimals.
    const struct {
        int id;
        unsigned short level;
        std::vector<std::string> numbers;
        std::vector<float> rows;  // label row of each shown plate
    } cases[] = {
        {0, 0, {"+10%", "+0.50배"}, {104, 26}},
        {0, 5, {"+20%", "+1.00배"}, {104, 26}},
        {1, 3, {"+48"}, {0}},
        {3, 1, {"+24%", "+1.80배"}, {130, 78}},
        // Five abilities: the first four kinds get the four plates.
        {2, 0, {"+5%", "+5%", "+5", "+5.00배"}, {104, 130, 0, 26}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("card " + std::to_string(c.id) + " level " + std::to_string(c.level));
        // With TYPE_BOTH the numbers are visible at once and already final, so no frame is run
        // before they are compared.
        card.Init_GAME_INFO_CHAR(layer, 5, 0, c.id, c.level, 1.0f, GAME_INFO_CHAR::TYPE_BOTH);
        EXPECT_EQ(Shown_Numbers(), c.numbers);
        for (size_t i = 0; i < c.rows.size(); ++i) {
            // Label cells are 26 high and their rows do not start with the first kind: kinds 0 to
            // 5 use rows 4, 5, 0, 1, 2 and 3. Kind 0 is therefore at 4 * 26 = 104, and kind 2 at
            // 0.
            EXPECT_EQ(card.m_pAbility_Plate[i]->getTextureRect(), Rect(0, c.rows[i], 150, 26));
        }
        card.Set_Reset();
    }
}

TEST_F(GameInfoCharTest, TurningOverByLevel) {
    // Badges are 60 x 60 cells, five to a row, counted from level 1. Level 3 is the third cell, at
    // x 120, and level 6 starts the second row. Level 0 has no badge, so its cell is not compared.
    const struct {
        unsigned short level;
        bool badge;
        Rect badgeCell;
        Color3B color;
        float gaugeAfterRun;
    } cases[] = {
        {0, false, Rect(0, 0, 60, 60), Color3B(255, 255, 255), 0},
        {3, true, Rect(120, 0, 60, 60), Color3B(255, 127, 0), 45},
        {6, true, Rect(0, 60, 60, 60), Color3B(255, 127, 0), 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        card.Init_GAME_INFO_CHAR(layer, 5, 0, 0, c.level, 1.0f, GAME_INFO_CHAR::TYPE_FLIP);
        EXPECT_TRUE(card.m_pChar_Sprite->isVisible());
        EXPECT_FALSE(card.m_pBack_Sprite->isVisible());
        EXPECT_EQ(card.m_pLevel_Sprite->isVisible(), c.badge);
        if (c.badge) {
            EXPECT_EQ(card.m_pLevel_Sprite->getTextureRect(), c.badgeCell);
        }
        EXPECT_TRUE(Shown_Numbers().empty());

        card.Set_Evert();
        EXPECT_TRUE(card.m_bEvert);
        EXPECT_FALSE(card.m_pChar_Sprite->isVisible());
        EXPECT_TRUE(card.m_pBack_Sprite->isVisible());
        EXPECT_EQ(card.m_pAbility_Number[0]->m_pLabel->getColor(), c.color);
        EXPECT_FALSE(card.m_pLevel_Sprite->isVisible());
        EXPECT_EQ(Gauge_Shown(), c.level > 0);
        // Read before a frame runs, while the labels still hold the final values; the count from 0
        // starts with the frames that follow.
        const std::vector<std::string> target = Shown_Numbers();
        if (c.level > 0) {
            // Counting up from 0 over one second.
            kit.seconds(0.12f, 0.01f);
            EXPECT_NE(Shown_Numbers(), target);
            EXPECT_LT(Gauge_Width(), c.gaugeAfterRun);
        }
        // Together with the 0.12 s above this passes the end of the one-second run, so numbers and
        // gauge must have stopped exactly on their targets.
        kit.seconds(1.1f, 0.01f);
        EXPECT_EQ(Shown_Numbers(), target);
        if (c.level > 0) {
            EXPECT_FLOAT_EQ(Gauge_Width(), c.gaugeAfterRun);
        }

        // The second turn hides the ability side and brings back the badge only where the level
        // has one.
        card.Set_Evert();
        EXPECT_FALSE(card.m_bEvert);
        EXPECT_TRUE(card.m_pChar_Sprite->isVisible());
        EXPECT_TRUE(Shown_Numbers().empty());
        EXPECT_EQ(card.m_pLevel_Sprite->isVisible(), c.badge);
        EXPECT_FALSE(Gauge_Shown());
        card.Set_Reset();
    }
}

TEST_F(GameInfoCharTest, LevelTenShowsTheMarkOfItsGradeOnThePictureSideOnly) {
    card.Init_GAME_INFO_CHAR(layer, 5, 0, 3, 10, 1.0f, GAME_INFO_CHAR::TYPE_FLIP);
    // Level 10 is the tenth badge cell: fifth column, 4 * 60 = 240, in the second row.
    EXPECT_EQ(card.m_pLevel_Sprite->getTextureRect(), Rect(240, 60, 60, 60));
    ASSERT_NE(card.m_pInten_Mark, nullptr);
    EXPECT_TRUE(card.m_pInten_Mark->isVisible());
    EXPECT_EQ(card.m_pInten_Mark->getTextureRect(), Rect(0, 60, 110, 60));  // grade 1
    card.Set_Evert();
    EXPECT_FALSE(card.m_pInten_Mark->isVisible());
    EXPECT_TRUE(Gauge_Shown());
    kit.seconds(1.1f, 0.01f);
    EXPECT_FLOAT_EQ(Gauge_Width(), 150);
    // Set_Evert2() is used for the way back here, and it has to restore the mark and hide the
    // gauge just as Set_Evert() does.
    card.Set_Evert2();
    EXPECT_TRUE(card.m_pInten_Mark->isVisible());
    EXPECT_FALSE(Gauge_Shown());

    // The view reused for a level-3 card never shows the mark, even after turning.
    card.Init_GAME_INFO_CHAR(layer, 5, 0, 0, 3, 1.0f, GAME_INFO_CHAR::TYPE_FLIP);
    card.Set_Evert();
    card.Set_Evert();
    // Either state is accepted while the view is in use: the mark may be gone or only hidden.
    // After Set_Reset() the pointer must be null and the sprite out of the layer.
    EXPECT_TRUE(card.m_pInten_Mark == nullptr || !card.m_pInten_Mark->isVisible());
    card.Set_Reset();
    EXPECT_EQ(card.m_pInten_Mark, nullptr);
    EXPECT_EQ(engine::TestKit::findByPicture(layer, "Cha_Inten_Mark(110x60).png"), nullptr);
}

TEST_F(GameInfoCharTest, DefinitionsOutsideTheTableAndPictureOnlyCards) {
    card.Init_GAME_INFO_CHAR(layer, 5, 0, 99, 0, 1.0f, GAME_INFO_CHAR::TYPE_PICTURE);
    // Id 99 falls back to the last of the four definitions, which is number 3, instead of leaving
    // the view empty.
    EXPECT_EQ(card.m_pChar_Sprite->getPictureName(), Card_Table_Fixture::Picture(3));
    EXPECT_EQ(card.m_pBack_Sprite, nullptr);
    EXPECT_EQ(card.m_pAbility_Plate[0], nullptr);
    card.Set_Evert();  // no ability side: nothing happens
    EXPECT_TRUE(card.m_pChar_Sprite->isVisible());

    // Rebuilding replaces the picture; the grade-3 shine comes and goes with it.
    card.Init_GAME_INFO_CHAR(layer, 5, 0, 1, 0, 1.0f, GAME_INFO_CHAR::TYPE_FLIP);
    // The picture of the previous card must have left the layer, not just be covered by the new
    // one.
    EXPECT_EQ(engine::TestKit::findAllByPicture(layer, Card_Table_Fixture::Picture(3)).size(), 0u);
    ASSERT_NE(card.m_pRare_Effect, nullptr);
    // Both factors are one, so the shine's colour is added to the card beneath it and black parts
    // of it stay invisible.
    EXPECT_EQ(card.m_pRare_Effect->getBlendFunc(), (engine::BlendFunc{engine::BLEND_ONE, engine::BLEND_ONE}));
    card.Set_Reset();
    EXPECT_FALSE(card.Has_Card());
    EXPECT_EQ(engine::TestKit::findByPicture(layer, "Eff_Card_S(84x118).png"), nullptr);

    // No card table at all: the view stays empty.
    CHAR_INFO* table = g_Info.m_pCHAR_INFO;
    g_Info.m_pCHAR_INFO = nullptr;
    card.Init_GAME_INFO_CHAR(layer, 5, 0, 0, 0, 1.0f, GAME_INFO_CHAR::TYPE_FLIP);
    // The table pointer is global, so it is put back right after the call, before anything else
    // can need it.
    g_Info.m_pCHAR_INFO = table;
    EXPECT_FALSE(card.Has_Card());
}

TEST_F(GameInfoCharTest, MakeAbilltyFillsPlatesFromGivenValuesWithoutShowingThem) {
    card.Init_GAME_INFO_CHAR(layer, 5, 0, 1, 4, 1.0f, GAME_INFO_CHAR::TYPE_FLIP);
    const float sum[6] = {0, 12, 0, 0, 0.25f, 0};
    // The values are shown as given: 12 becomes +12% although the view is at level 4. They also
    // replace the card's own single ability, so two plates are in use.
    Make_Abillty(&card, sum, 0);
    EXPECT_EQ(card.Get_Plate_Count(), 2);
    EXPECT_EQ(std::string(card.m_pAbility_Number[0]->m_pLabel->getString()), "+12%");
    EXPECT_EQ(std::string(card.m_pAbility_Number[1]->m_pLabel->getString()), "+0.25배");
    // The second filled kind is number 4, whose label is in row 2, at 2 * 26 = 52.
    EXPECT_EQ(card.m_pAbility_Plate[1]->getTextureRect(), Rect(0, 52, 150, 26));
    // The view still shows its picture side, so filling the plates must not make them visible.
    EXPECT_FALSE(card.m_pAbility_Plate[0]->isVisible());
}

}  // namespace
