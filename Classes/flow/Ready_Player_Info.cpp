#include "Ready_Player_Info.h"

#include "Scene_Base.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Touch.h"

namespace {

const char* const kTag = "Scene_Ready";

const My_Info_Look kLook = {
    kTag, MG_SCORE_BACK_READY,
    100, 100,      // dimmer and layer on the screen
    false, 1.f,    // the background as a picture, the pens at the design scale
    false, true,   // labels at their font's size, the head at the design scale
    0.6675f,
    true, false,   // the head's picture logged, the touches not
};

}  // namespace

void Ready_Player_Info::Build(engine::Layer* parent, Ready_Player_Info_Host* host) {
    My_Info_Panel::Build(parent, parent, host, kLook);
}

void Ready_Player_Info::Callback_Profile(engine::Ref*) {
    QV_LOGI(kTag, "Scene_Ready::Callback_Profile");
    Open();
}

bool Ready_Player_Info::Touch_Began(engine::Touch* touch) {
    if (!touch) return Is_Open();
    return My_Info_Panel::Touch_Began(touch->getLocation());
}
