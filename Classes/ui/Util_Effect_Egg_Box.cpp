/*
 * Turns a list of rewards into one text and one picture, then starts the inherited popup with
 * Show_Box; null arrays or a negative count are taken as an empty list.
 */
#include "Util_Effect_Egg_Box.h"

#include <cstdio>
#include <string>

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

Util_Effect_Egg_Box::Util_Effect_Egg_Box()
    : Util_Effect_Box("UI_Egg(175x252).png", "UI_Egg_Btn_Touch(271x35).png", "SOUND_eggopen.wav") {}

std::string Util_Effect_Egg_Box::Make_Text(const char* title, int n, const int* types, const int* values) {
    std::string text = "恭喜您获得";
    text += title != nullptr ? title : "";
    text += "：\n";
    bool first = true;
    for (int i = 0; i < n; ++i) {
        // The longest item, an 11-character int with 9 UTF-8 bytes of text and the terminator,
        // takes 21 of the 32 bytes.
        char item[32];
        switch (types[i]) {
        case 1: snprintf(item, sizeof item, "%d闪电币", values[i]); break;
        case 2: snprintf(item, sizeof item, "%d宝石", values[i]); break;
        case 3: snprintf(item, sizeof item, "%s", "新卡牌"); break;
        case 4: snprintf(item, sizeof item, "%s", "强化卡牌"); break;
        default:
            QV_LOGW("Util_Effect_Egg_Box", "reward type %d not shown", types[i]);
            continue;
        }
        // first follows the items written, not i: types {9, 1, 3} with values {0, 500, 12} give
        // "500闪电币, 新卡牌" with no leading comma.
        if (!first) text += ", ";
        text += item;
        first = false;
    }
    return text;
}

void Util_Effect_Egg_Box::On(const char* title, int n, const int* types, const int* values) {
    if (m_pBox_Layer == nullptr) return;  // init has not run
    if (n < 0 || types == nullptr || values == nullptr) n = 0;
    Set_Reward_Sprite(nullptr, 1);
    m_pReward_Label->setString(Make_Text(title, n, types, values).c_str());

    engine::Sprite* picture = nullptr;
    // The first card with a picture wins; an id outside the table gives null and the search goes
    // on.
    for (int i = 0; i < n && picture == nullptr; ++i) {
        if (types[i] == 3 || types[i] == 4) picture = Card_Sprite(values[i]);
    }
    if (picture != nullptr) {
        Set_Reward_Sprite(picture, 1);
    } else {
        Set_Reward_Sprite(engine::Sprite::create("UI_Tbox(175x252).png", engine::Rect(0, 0, 175, 252)), 0.7f);
    }
    Show_Box();
}
