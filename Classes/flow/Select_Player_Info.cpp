#include "Select_Player_Info.h"

#include "Scene_Base.h"

namespace {

const My_Info_Look kLook = {
    "Scene_Select", MG_SCORE_BACK_SELECT,
    0, 1,          // dimmer under the panel on this layer
    true, 0.8f,    // the background cut to its cell, the pens at 0.8 of the design scale
    true, false,   // labels at the design scale, the head at its picture's size
    0.6665f,
    false, true,   // the head's picture not logged, the touches logged
};

}  // namespace

Select_Player_Info::Select_Player_Info() = default;
Select_Player_Info::~Select_Player_Info() = default;

Select_Player_Info* Select_Player_Info::create(Scene_Base* screen, std::function<void(bool)> selfRun) {
    return engine::createWith<Select_Player_Info>([&](Select_Player_Info* p) {
        p->m_pScreen = screen;
        p->m_Self_Run = std::move(selfRun);
        return p->init();
    });
}

bool Select_Player_Info::init() {
    if (!engine::Layer::init()) return false;
    m_Panel.Build(this, m_pScreen, this, kLook);
    return true;
}

void Select_Player_Info::Info_Self_Run(bool on) {
    if (m_Self_Run) m_Self_Run(on);
}

void Select_Player_Info::Info_Self_Clean() {
    if (m_pScreen) m_pScreen->Self_Clean();
}
