/*
 * Builds a message popup as one hidden layer under the given parent, holding the panel, the text
 * and a row of buttons. The returned struct only points at those nodes, so the caller can reach
 * them later without searching the tree.
 */
#include "Shop_Popup.h"

#include <vector>

#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace Shop_Popup {

namespace {

// The cells lie on a 113x51 grid: OK is column 2, row 1 (226, 51) and NO is column 0, row 2 (0,
// 102).
engine::Rect Cell(Button_Cell cell) {
    return cell == CELL_OK ? engine::Rect(226, 51, 113, 51) : engine::Rect(0, 102, 113, 51);
}

}  // namespace

Popup Build(engine::Node* parent, int z, const char* text, float sx, float sy, std::initializer_list<Button> buttons) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    Popup p;
    p.m_pNode = engine::Layer::create();
    engine::Sprite* panel = engine::Sprite::create("Pop_common(460x333).png", engine::Rect(0, 0, 460, 333));
    panel->setScaleX(sx);
    panel->setScaleY(sy);
    panel->setPosition(0.5f * w, 0.5f * h);
    p.m_pNode->addChild(panel, 0);

    p.m_pLabel = engine::Label::create(text ? text : "", "Arial", 24);
    p.m_pLabel->setColor(engine::Color3B(0, 0, 0));
    p.m_pLabel->setScaleX(sx);
    p.m_pLabel->setScaleY(sy);
    p.m_pLabel->setPosition(0.5f * w, 0.54f * h);
    p.m_pNode->addChild(p.m_pLabel, 1);

    // The buttons at their picture's size, in a row scaled with the panel.
    const Menu_Builder unscaled(1.f, 1.f);
    std::vector<engine::MenuItem*> items;
    for (const Button& b : buttons) {
        engine::MenuItem* item = unscaled.Button("Btn_Etc(113x51).png", Cell(b.cell), b.callback);
        // Only the first two buttons are kept for the caller. With one button the second pointer
        // stays null, so check it before use.
        if (items.size() < 2) p.m_pButton[items.size()] = item;
        items.push_back(item);
    }
    p.m_pMenu = unscaled.Row(p.m_pNode, 2, items, engine::Point(0.5f, 0.355f), 180.f, sx, sy);

    p.m_pNode->setVisible(false);
    parent->addChild(p.m_pNode, z);
    return p;
}

}  // namespace Shop_Popup
