#pragma once
// One jumper of mini-game 4: a monster (with an optional item over it) or the
// boy hero. It owns its sprites on the play layer; a finished jumper is only
// hidden and keeps its slot for the rest of the game.
#include "engine/Engine_Fwd.h"
#include "engine/Point.h"
#include "engine/Ref.h"

class Scene_Game_UI;

class Game_04_Object : public engine::Ref {
public:
    enum { TYPE_MONSTER = 0, TYPE_HERO = 1 };
    enum { TAG_HERO_SPIN = 100 };

    Game_04_Object() = default;
    ~Game_04_Object() override;  // takes its sprites off the layer

    // Live and touchable, not down; builds the sprite of the type (the
    // monster picture by stage, in stage 3 a drawn one) and the item.
    void Init_Game_04_Object(engine::Node* layer, int type, int points, bool withItem, int stage);
    // One jump from start landing on start again, then Callback_Delete.
    void Set_Jump_To(float duration, const engine::Point& start);
    // The object is hit; true when it carried an item (which is taken off).
    bool Set_Hit(Scene_Game_UI* frame);
    // The spun hero becomes his big picture for 1 s.
    void Callback_QV();
    // Flight over: hidden, no longer live or down.
    void Callback_Delete();

    engine::Node* m_pLayer = nullptr;
    int m_Type = TYPE_MONSTER;
    bool m_bLive = false;
    bool m_bTouchable = false;
    bool m_bDown = false;
    engine::Sprite* m_pSprite = nullptr;  // retained
    engine::Sprite* m_pItem = nullptr;    // retained, null without item
    int m_Point = 0;
    engine::Texture* m_pItem_Texture = nullptr;

private:
    void Drop_Sprite(engine::Sprite*& sprite);
};
