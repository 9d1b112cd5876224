/*
 * Maps one reward to a picture and a text by its type, then starts the inherited popup with
 * Show_Box.
 */
#include "Util_Effect_Jewel_Box.h"

#include "GAME_INFO_TEXT.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

Util_Effect_Jewel_Box::Util_Effect_Jewel_Box()
    : Util_Effect_Box("UI_Tbox(175x252).png", "UI_Tbox_Btn_Touch(271x35).png", "SOUND_boxopen.wav"),
      m_Reward_Type(0),
      m_Reward_Value(0) {}

void Util_Effect_Jewel_Box::On(int type, int value, int doubled) {
    if (m_pBox_Layer == nullptr) return;  // init has not run
    m_Reward_Type = type;
    m_Reward_Value = value;
    Set_Reward_Sprite(nullptr, 1);

    char text[GAME_INFO_TEXT::TEXT_SIZE * 2];
    engine::Sprite* picture = nullptr;
    bool hasText = true;
    switch (type) {
    case REWARD_MONEY:
        picture = engine::Sprite::create("UI_Egg_Item(168x236).png", engine::Rect(0, 0, 168, 236));
        if (doubled == 1) {
            // A doubled reward shows half its value, cut to a whole number: 300 gives 150, 25
            // gives 12.
            g_TEXT.Format_Text(text, sizeof text, 151, static_cast<int>(static_cast<float>(value) * 0.5f));
        } else {
            g_TEXT.Format_Text(text, sizeof text, 150, value);
        }
        break;
    case REWARD_JEWEL: {
        // Picks one of three cells 168 pixels apart: up to 19 the first, 20 to 49 the second, from
        // 50 the third.
        const float cell = value <= 19 ? 0.f : (value <= 49 ? 168.f : 336.f);
        picture = engine::Sprite::create("UI_Tbox_Item(168x236).png", engine::Rect(cell, 0, 168, 236));
        g_TEXT.Format_Text(text, sizeof text, 152, value);
        break;
    }
    case REWARD_CHAR:
    case REWARD_INTEN:
    case REWARD_HERO:
        picture = Card_Sprite(value);
        // Texts 153, 154 and 155 follow the order of the three card types, so those enum values
        // must stay consecutive.
        g_TEXT.Format_Text(text, sizeof text, 153 + (type - REWARD_CHAR));
        break;
    default:
        QV_LOGW("Util_Effect_Jewel_Box", "reward type %d: no picture", type);
        hasText = false;
        break;
    }
    // For an unknown type text was not filled and must not be read.
    if (hasText) m_pReward_Label->setString(text);
    Set_Reward_Sprite(picture, 1);
    Show_Box();
}
