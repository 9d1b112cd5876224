// Defaults of the player record after construction and after Reset, and what Reset keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "GAME_INFO_TEXT.h"
#include "Info.h"

namespace {

// One field of the record, with the value it must have after construction and the value after
// Reset. Two values are needed because Reset does not always restore the constructor's default:
// m_Action_Point_Max goes from 100 to 0 and m_wSchool_Value from 30 to 0.
struct Field_Case {
    const char* name;
    // Returns every kind of field as a double, so that integers, floats and the value loaded from
    // m_Item_Process_Index share one table and one comparison.
    std::function<double(const Info&)> get;
    double built;
    double after_reset;
};

// Every field whose value a screen relies on before the first reply.
const Field_Case kFields[] = {
    {"m_Lv", [](const Info& i) { return i.m_Lv; }, 1, 1},
    {"m_Choco", [](const Info& i) { return i.m_Choco; }, 5, 5},
    {"m_bChoco_Regen", [](const Info& i) { return i.m_bChoco_Regen; }, 0, 0},
    {"m_fChoco_Left", [](const Info& i) { return i.m_fChoco_Left; }, 420, 420},
    {"m_Choco_Max", [](const Info& i) { return i.m_Choco_Max; }, 0, 0},
    {"m_Equip_CHAR[0]", [](const Info& i) { return i.m_Equip_CHAR[0]; }, -1, -1},
    {"m_Equip_CHAR[2]", [](const Info& i) { return i.m_Equip_CHAR[2]; }, -1, -1},
    {"m_Item_Kind_0", [](const Info& i) { return i.m_Item_Kind_0; }, -1, -1},
    {"m_Item_Kind_1", [](const Info& i) { return i.m_Item_Kind_1; }, -1, -1},
    {"m_Rent_CHAR_Index", [](const Info& i) { return i.m_Rent_CHAR_Index; }, -1, -1},
    {"m_Rent_CHAR_Lv", [](const Info& i) { return i.m_Rent_CHAR_Lv; }, -1, -1},
    {"m_Rent_Play_Index", [](const Info& i) { return i.m_Rent_Play_Index; }, -1, -1},
    {"m_Action_Point_Max", [](const Info& i) { return i.m_Action_Point_Max; }, 100, 0},
    {"m_wSchool_Value", [](const Info& i) { return i.m_wSchool_Value; }, 30, 0},
    {"m_Week_Rank_Reward[0]", [](const Info& i) { return i.m_Week_Rank_Reward[0]; }, 1000, 1000},
    {"m_Week_Rank_Reward[3]", [](const Info& i) { return i.m_Week_Rank_Reward[3]; }, 200, 200},
    {"m_Total_Score_Count", [](const Info& i) { return i.m_Total_Score_Count; }, 5, 5},
    {"m_MG_Pick", [](const Info& i) { return i.m_MG_Pick; }, -1, -1},
    {"m_MG_Order[14]", [](const Info& i) { return i.m_MG_Order[14]; }, -1, -1},
    {"m_Game_Item_Price[3]", [](const Info& i) { return i.m_Game_Item_Price[3]; }, 1000, 1000},
    {"m_Reversal_Effect[2].m_Shield", [](const Info& i) { return i.m_Reversal_Effect[2].m_Shield; }, 1, 1},
    {"m_CHAR_Slot_Max", [](const Info& i) { return i.m_CHAR_Slot_Max; }, 100, 100},
    {"m_WD_Bonus_Index", [](const Info& i) { return i.m_WD_Bonus_Index; }, -1, -1},
    {"m_Fv_Bonus", [](const Info& i) { return i.m_Fv_Bonus; }, -1, -1},
    {"m_Item_Process_Index", [](const Info& i) { return i.m_Item_Process_Index.load(); }, -1, -1},
    {"m_wMission_Bonus_Count", [](const Info& i) { return i.m_wMission_Bonus_Count; }, 50, 50},
    {"m_wMission_Value", [](const Info& i) { return i.m_wMission_Value; }, 25, 25},
    {"m_Music_ON", [](const Info& i) { return i.m_Music_ON; }, 1, 1},
    {"m_Sound_ON", [](const Info& i) { return i.m_Sound_ON; }, 1, 1},
    {"m_fShop_Jewel_Price[0]", [](const Info& i) { return i.m_fShop_Jewel_Price[0]; }, 0.99f, 0.99f},
    {"m_Shop_Money[5]", [](const Info& i) { return i.m_Shop_Money[5]; }, 250000, 250000},
    {"m_Capsule_Price[1]", [](const Info& i) { return i.m_Capsule_Price[1]; }, 5000, 5000},
};

// Writes something other than the default into every field of the table above
// and into the fields that Reset must keep.
void Scribble(Info& info) {
    // Each value here must differ from the field's after_reset value, or a Reset that skips the
    // field would still pass. A new row in kFields needs a new line here for the same reason.
    info.m_Lv = 42;
    info.m_Choco = 0;
    info.m_bChoco_Regen = 1;
    info.m_fChoco_Left = 3;
    info.m_Choco_Max = 30;
    info.m_Equip_CHAR[0] = info.m_Equip_CHAR[2] = 7;
    info.Set_Item_Kind(2, 3);
    info.m_Rent_CHAR_Index = info.m_Rent_CHAR_Lv = info.m_Rent_Play_Index = 4;
    info.m_Action_Point_Max = 7;
    info.m_wSchool_Value = 9;
    info.m_Week_Rank_Reward[0] = info.m_Week_Rank_Reward[3] = 1;
    info.m_Total_Score_Count = 2;
    info.m_MG_Pick = 3;
    info.m_MG_Order[14] = 2;
    info.m_Game_Item_Price[3] = 1;
    info.m_Reversal_Effect[2].m_Shield = 5;
    info.m_CHAR_Slot_Max = 8;
    info.m_WD_Bonus_Index = 2;
    info.m_Fv_Bonus = 4;
    info.m_Item_Process_Index = 1;
    info.m_wMission_Bonus_Count = 1;
    info.m_wMission_Value = 1;
    info.m_Music_ON = info.m_Sound_ON = 0;
    info.m_fShop_Jewel_Price[0] = 1;
    info.m_Shop_Money[5] = 1;
    info.m_Capsule_Price[1] = 1;
}

TEST(InfoDefaults, ConstructionAndResetGiveTheTableValues) {
    auto info = std::make_unique<Info>();
    for (const Field_Case& c : kFields) {
        // Both sides are narrowed to float before the comparison, so 0.99f survives the trip
        // through double unchanged and a difference of a few rounding steps is allowed. The
        // largest table value, 250000, is still exact in a float.
        EXPECT_FLOAT_EQ(static_cast<float>(c.get(*info)), static_cast<float>(c.built)) << c.name << " after construction";
    }
    // Without this step a Reset that did nothing would pass for the rows whose two values are the
    // same.
    Scribble(*info);
    info->Reset();
    for (const Field_Case& c : kFields) {
        EXPECT_FLOAT_EQ(static_cast<float>(c.get(*info)), static_cast<float>(c.after_reset)) << c.name << " after Reset";
    }
}

// Gives the members a recognisable value first, so that after Reset a kept member can be told from
// one set back to its default.
TEST(InfoDefaults, ResetKeepsTablesFlagsAndListTwoColumns) {
    auto info = std::make_unique<Info>();
    info->m_Tutorial[3] = 1;
    std::strcpy(info->m_Config_Text[2], "http://notice");
    info->m_fCHAR_Lv_Rate = 0.5f;
    info->m_payMent = 1;
    info->m_Event_Type = 3;
    info->m_Diary_Page = 2;
    info->m_Shop_Jewel_2[0] = 77;
    info->m_Shop_Jewel_Product_ID[1] = 11;
    info->m_Shop_Jewel_Product_ID_2[1] = 12;
    info->m_fShop_Jewel_Price_2[2] = 5.5f;
    info->m_Shop_Jewel_Palis[4] = "palis";
    // The arrays and rows made with new in this test are handed to the record and are not deleted
    // here.
    info->m_pSchool_B = new School_Info[2]{};
    info->m_wSchool_B_Count = 2;
    info->m_MISSION_INFO[0].m_ID = 9;
    info->m_Mission_Count = 1;
    info->m_WD_BONUS_INFO[1].m_Bonus[2] = 1;
    info->m_Invite_Friend_List.Add(new Friend_Invite_Info{});
    info->m_Rent_Friend_List.Add(new Friend_Invite_Info{});
    info->m_Friend_List.Add(new Net_Info_Rank);
    info->m_World_List.Add(new Net_Info_Rank);
    info->m_pCHAR_INFO = new CHAR_INFO[3]{};
    info->m_CHAR_INFO_Count = 3;
    info->m_pChoco_Present = new Choco_Present_Info[Info::CHOCO_PRESENT_MAX]{};
    info->m_Choco_Present_Count = 4;

    info->Reset();

    EXPECT_EQ(info->m_Tutorial[3], 1);
    EXPECT_STREQ(info->m_Config_Text[2], "http://notice");
    EXPECT_FLOAT_EQ(info->m_fCHAR_Lv_Rate, 0.5f);
    EXPECT_EQ(info->m_payMent, 1);
    EXPECT_EQ(info->m_Event_Type, 3);
    EXPECT_EQ(info->m_Diary_Page, 2);
    EXPECT_EQ(info->m_Shop_Jewel_2[0], 77);
    EXPECT_EQ(info->m_Shop_Jewel_Product_ID[1], 11);
    EXPECT_EQ(info->m_Shop_Jewel_Product_ID_2[1], 12);
    EXPECT_FLOAT_EQ(info->m_fShop_Jewel_Price_2[2], 5.5f);
    EXPECT_EQ(info->m_Shop_Jewel_Palis[4], "palis");
    EXPECT_EQ(info->m_wSchool_B_Count, 2);
    EXPECT_NE(info->m_pSchool_B, nullptr);
    // The entry stays but the count goes back to 0. Get_MISSION searches only inside the count, so
    // the old mission 9 cannot be found until a new count covers it.
    EXPECT_EQ(info->m_MISSION_INFO[0].m_ID, 9);
    EXPECT_EQ(info->m_Mission_Count, 0);
    EXPECT_FLOAT_EQ(info->m_WD_BONUS_INFO[1].m_Bonus[2], 1);
    EXPECT_EQ(info->m_Invite_Friend_List.m_Count, 1);
    EXPECT_EQ(info->m_Rent_Friend_List.m_Count, 1);
    // Not set by this test: the built-in game table comes from the constructor and must still be
    // there after Reset.
    EXPECT_NE(info->m_pMG_INFO, nullptr);

    // From here on, what Reset drops. A pointer and its count must be cleared together: a count of
    // 3 left beside a null m_pCHAR_INFO would promise cards that are gone.
    EXPECT_EQ(info->m_Friend_List.m_Count, 0);
    EXPECT_EQ(info->m_World_List.Get_First(), nullptr);
    EXPECT_EQ(info->m_pCHAR_INFO, nullptr);
    EXPECT_EQ(info->m_CHAR_INFO_Count, 0);
    EXPECT_EQ(info->m_pChoco_Present, nullptr);
    EXPECT_EQ(info->m_Choco_Present_Count, 0);
}

TEST(InfoDefaults, BuiltInTables) {
    auto info = std::make_unique<Info>();
    const MG_INFO& mg4 = info->m_pMG_INFO[4];
    EXPECT_EQ(mg4.m_Game_ID, 4);
    EXPECT_FLOAT_EQ(mg4.m_Icon_X, 0);
    EXPECT_FLOAT_EQ(mg4.m_Icon_Y, 136);
    EXPECT_FLOAT_EQ(mg4.m_Title_Y, 168);
    EXPECT_STREQ(mg4.m_Tuto_File, "MG_05_tuto(480x512).png");
    EXPECT_FLOAT_EQ(info->m_pMG_INFO[3].m_Tuto_X, 480);
    EXPECT_FLOAT_EQ(info->m_pMG_INFO[3].m_Tuto_Y, 512);
    // Game k is named by text k + 1, cut to its 32-byte field on a character boundary.
    for (int k = 0; k < Info::MG_COUNT; ++k) {
        const std::string text = GAME_INFO_TEXT::Get_Builtin_Text(k + 1);
        const std::string name = info->m_pMG_INFO[k].m_Name;
        EXPECT_EQ(text.compare(0, name.size(), name), 0) << k;
        // Either the whole text fits or the name was cut. The field has 31 bytes before its
        // terminating zero, and leaving out a split three-byte character gives up at most two of
        // them, so a cut name has 29 to 31 bytes: ten three-byte characters, for example, make 30.
        EXPECT_TRUE(name.size() == text.size() || (name.size() > 28 && name.size() <= 31)) << k;
    }

}

// The built-in dog bonus table, every row and every column.
TEST(InfoDefaults, DogBonusTable) {
    const struct {
        float bonus[6];
        // Position of the card in the shared picture, in steps of the 168x236 card size: three
        // columns at x 0, 168 and 336, two rows at y 0 and 236. The six entries use each cell
        // once, so two equal positions mean a wrong row.
        int x, y;
    } table[Info::WD_BONUS_COUNT] = {
        {{10, 10, 3440, 1.0f, 0, 0}, 168, 236},   {{0, 0, 3920, 1.2f, 1.2f, 1.2f}, 336, 236},
        {{0, 0, 2500, 0.6f, 0.6f, 0}, 336, 0},    {{0, 0, 2980, 0, 0.8f, 0.8f}, 0, 236},
        {{0, 0, 1430, 0, 0, 0.2f}, 0, 0},         {{0, 0, 1830, 0, 0, 0.4f}, 168, 0},
    };
    auto info = std::make_unique<Info>();
    for (int i = 0; i < Info::WD_BONUS_COUNT; ++i) {
        SCOPED_TRACE(i);
        const WD_BONUS_INFO& wd = info->m_WD_BONUS_INFO[i];
        for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(wd.m_Bonus[k], table[i].bonus[k]) << "column " << k;
        EXPECT_EQ(wd.m_Rect_X, table[i].x);
        EXPECT_EQ(wd.m_Rect_Y, table[i].y);
        EXPECT_EQ(wd.m_Rect_W, 168);
        EXPECT_EQ(wd.m_Rect_H, 236);
        EXPECT_STREQ(wd.m_Pic, "card_FK_01(168x236).png");
    }
}

TEST(InfoAccessors, ChocoTimeTruncatesAndMissionLookupStaysInsideTheCount) {
    auto info = std::make_unique<Info>();
    info->m_fChoco_Left = 419.7f;
    // Rounding instead of truncating would give 420 here, the same as the untouched default.
    EXPECT_EQ(info->Get_Choco_Time(), 419);

    info->m_MISSION_INFO[0].m_ID = 3;
    // Entries 1 and 2 share id 5, so the lookup below shows that the first match is returned.
    info->m_MISSION_INFO[1].m_ID = 5;
    info->m_MISSION_INFO[2].m_ID = 5;
    info->m_MISSION_INFO[4].m_ID = 8;  // an older mission beyond the count
    info->Set_Mission_Count(3);
    EXPECT_EQ(info->Get_MISSION(5), &info->m_MISSION_INFO[1]);
    EXPECT_EQ(info->Get_MISSION(8), nullptr);
    info->Set_Mission_Count(99);  // a count beyond the array never reads past it
    EXPECT_EQ(info->Get_MISSION(8), &info->m_MISSION_INFO[4]);
    // An unknown id makes the search run to its end, which with a count of 99 must be the end of
    // the array.
    EXPECT_EQ(info->Get_MISSION(1234), nullptr);
}

TEST(InfoAccessors, CardDefinitionOutsideTheTableIsNone) {
    auto info = std::make_unique<Info>();
    // A new record has no table yet and a count of 0, so even index 0 gives null.
    EXPECT_EQ(info->Get_CHAR_INFO(0), nullptr);
    info->m_pCHAR_INFO = new CHAR_INFO[2]{};
    info->m_CHAR_INFO_Count = 2;
    EXPECT_EQ(info->Get_CHAR_INFO(1), &info->m_pCHAR_INFO[1]);
    EXPECT_EQ(info->Get_CHAR_INFO(2), nullptr);
    // The index is signed, so the lower bound needs its own check beside the one against the
    // count.
    EXPECT_EQ(info->Get_CHAR_INFO(-1), nullptr);
}

TEST(InfoAccessors, ResetGameItemClearsItemsAndKinds) {
    auto info = std::make_unique<Info>();
    info->Set_Game_Item(2, true);
    info->Set_Item_Kind(1, 2);
    info->Reset_Game_Item();
    EXPECT_FALSE(info->Get_Game_Item(2));
    // -1 is also the value after construction, so a cleared kind and one never set look the same.
    EXPECT_EQ(info->Get_Item_Kind_0(), -1);
    EXPECT_EQ(info->Get_Item_Kind_1(), -1);
}

}  // namespace
