// The route of the tour: every leg in the order a player walks it, with the
// place it starts from. The route begins with the lobby's leg (the tour runs
// it again after a restart). Legs after the lobby start and end on the game
// selection screen unless their line says otherwise; the legs of a game's
// round follow each other. Headless_Leg.h says how to write and add a leg.
#include "Headless_Leg.h"

// The lobby's load chain, then on to the game selection (Leg_Lobby.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_Lobby();
// The score page from the player's panel and back (Leg_Score.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_Score();
// Chooses the game; ends on the pre-game screen (Leg_Select.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_Select(int game);
// The chosen game's friend ranking (request 21); starts and ends on the
// pre-game screen (Leg_Rank_Sub.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_Rank_Sub();
// Start and request 11; ends on the tip screen (Leg_Ready.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_Ready();
// The tip screen into the game (or, with -1, the result) (Leg_Tip.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_Tip(int game);
// One game with seeded input to its end; ends on the tip screen (Leg_Game.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_Game(int game);
// Requests 13 and 19, and what the card of that unique id (-1: none) credited;
// ends on the game selection (Leg_Result.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_Result(int card);
// The mission board and request 93 (Leg_Mission.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_Mission();
// Coins and Choco for jewels, a platform purchase credited by the server (Leg_Shop.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_Shop();
// A coupon redeemed, the sound off and "Option.txt" written (Leg_Shop.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_Setting();
// Logout from the settings; the run ends at the logo (Leg_Shop.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_Logout();
// A Choco gift and a card pack read in the mailbox (Leg_Social.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_Post();
// The card bag: an equipped card swapped for another and saved (request 41),
// the freed card intensified (request 43); ends in the bag (Leg_Cards.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_Card_Bag();
// The card the card bag's leg equipped, -1 before (Leg_Cards.cpp).
int Card_Equipped_In_Bag();
// From the card bag (or through it) to the card-pack shop, a pack bought (request 17) and
// opened, and back through the bag (Leg_Cards.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_Card_Shop();
// The dog (place 0) or the village (1): one talk, request 31 (Leg_Cards.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_Love(int place);
// Back to the lobby (Leg_Select.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_Select_Back();
// One friend invited; starts and ends in the lobby (Leg_Social.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_Friend();
// The school ranking of the player's school (a gift, a student's info layer),
// then a change of school; starts and ends in the lobby, where the tour ends
// (Leg_School.cpp).
std::unique_ptr<Headless_Leg> Make_Leg_School();

std::vector<Headless_Tour::Route_Entry> Headless_Route(const Headless_Tour::Options& options) {
    using Tour = Headless_Tour;
    std::vector<Tour::Route_Entry> route;
    int round = 0;
    auto add = [&route](std::function<std::unique_ptr<Headless_Leg>()> make, int r, Tour::Place from) {
        route.push_back({std::move(make), r, from});
    };

    add(&Make_Leg_Lobby, -1, Tour::LOBBY);
    if (options.logout) {
        add(&Make_Leg_Logout, round, Tour::SELECT);
        return route;
    }
    // One round per game: a leg that is skipped (the game cannot be chosen)
    // skips the rest of its round.
    // card: checked on the result (Make_Leg_Result), asked for when the leg starts.
    auto play = [&](int game, bool card) {
        add([game] { return Make_Leg_Select(game); }, round, round == 0 ? Tour::FOLLOWS : Tour::SELECT);
        if (round == 0) add(&Make_Leg_Rank_Sub, round, Tour::FOLLOWS);
        add(&Make_Leg_Ready, round, Tour::FOLLOWS);
        add([game] { return Make_Leg_Tip(game); }, round, Tour::FOLLOWS);
        add([game] { return Make_Leg_Game(game); }, round, Tour::FOLLOWS);
        add([] { return Make_Leg_Tip(-1); }, round, Tour::FOLLOWS);
        add([card] { return Make_Leg_Result(card ? Card_Equipped_In_Bag() : -1); }, round, Tour::FOLLOWS);
        ++round;
    };
    for (int game : options.games) {
        // The first round also visits the score page and the game's ranking.
        if (round == 0) add(&Make_Leg_Score, round, Tour::SELECT);
        play(game, false);
    }
    add(&Make_Leg_Mission, round++, Tour::SELECT);
    add(&Make_Leg_Card_Bag, round++, Tour::SELECT);
    add(&Make_Leg_Card_Shop, round++, Tour::SELECT);
    add([] { return Make_Leg_Love(0); }, round++, Tour::SELECT);
    add([] { return Make_Leg_Love(1); }, round++, Tour::SELECT);
    // The last game once more: the card saved in the bag credits its bonus.
    if (!options.games.empty()) play(options.games.back(), true);
    // After the games: a Choco bought earlier would stop the clock they rely on.
    add(&Make_Leg_Shop, round++, Tour::SELECT);
    add(&Make_Leg_Setting, round++, Tour::SELECT);
    add(&Make_Leg_Post, round++, Tour::SELECT);
    add(&Make_Leg_Select_Back, -1, Tour::SELECT);
    add(&Make_Leg_Friend, round++, Tour::LOBBY);
    add(&Make_Leg_School, round++, Tour::LOBBY);
    return route;
}
