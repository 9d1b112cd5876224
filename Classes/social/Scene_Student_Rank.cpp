#include "Scene_Student_Rank.h"

#include "Scene_Placeholder.h"
#include "Scene_Rank.h"
#include "engine/Ref.h"

unsigned short g_wScene_Student_Rank_School_ID = 0;

Scene_Student_Rank* Scene_Student_Rank::create() { return engine::createObject<Scene_Student_Rank>(); }

bool Scene_Student_Rank::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_Student_Rank: school ranking");
    return true;
}

void Scene_Student_Rank::Callback_Back(engine::Ref* sender) {
    (void)sender;
    Self_Clean();
    g_TAB_RANK_SELECT = 1;
    Replace_With(Scene_Rank::create());
}
