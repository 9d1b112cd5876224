// The lobby: its load chain, then its start button to the game selection.
// While the lobby is a stand-in, the leg is skipped and the game selection is
// reached the way other screens reach it, through the scene navigation.
#include "Headless_Leg.h"
#include "Info.h"
#include "Scene_Rank.h"
#include "Scene_Select.h"

namespace {

class Leg_Lobby : public Headless_Leg {
public:
    Leg_Lobby() : Headless_Leg("lobby") {
        Step("", Wait_Screen<Scene_Rank>());
        Step("", [](Headless_Tour& t) {
            if (!Headless_Tour::Is_Placeholder(t.Screen<Scene_Rank>())) return DONE;
            t.Line("the lobby is still a placeholder: its leg is skipped; on to the game selection through "
                   "Info::Move_Scene(2, 3)");
            Info::Move_Scene(2, 3);
            return FINISHED;
        });
        // The load chain is over once the lobby takes input again.
        Step("player: Start (to the game selection)", Tap_When_Tappable([](Headless_Tour& t) {
                 return Headless_Tour::Find_Item(t.Screen<Scene_Rank>(), "Btn_Game_Select(238x73).png",
                                                 engine::Rect(0, 0, 238, 73));
             }));
        Step("the game selection opens", Wait_Screen<Scene_Select>());
    }
};

}  // namespace

std::unique_ptr<Headless_Leg> Make_Leg_Lobby() { return std::make_unique<Leg_Lobby>(); }
