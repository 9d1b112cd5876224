#pragma once
// The web pay client: one object for the process that sends the three payment
// actions of the web service ("getPlist" the jewel product lists, "getOrder"
// an order id before the Java side takes the money, "checkPay" the jewels a
// finished web payment gave) and receives their replies itself, so a reply
// that arrives after the shop has gone still applies its g_Info part; the
// shop's part goes to the running shop only (Scene_Shop::Running()).
#include <string>

#include "engine/HttpClient.h"
#include "engine/Ref.h"

struct Pay_Order;

class Shoplist : public engine::Ref, public engine::HttpTarget {
public:
    static Shoplist* shareSingle();

    // Platform id of a channel name: "pelmo" 5, "t815" 1, "qx" 2, "ostrel" 3,
    // "dockHive" 4, "fastra" 6, "vaski" and "wv" 7, "mobile" 8, any other 0.
    static int Platform_ID(const std::string& channel);
    // The address of a tag's action under base; "" for an unknown tag.
    static std::string Url(const std::string& base, const std::string& tag, int platformId, int playerIndex, int productId);

    // Sends one request of tag ("getPlist", "getOrder", "checkPay"). An order
    // is asked for the shop's row: the reply's order is handed to the Java
    // side for that row. GL thread.
    void askServer(const std::string& channel, const std::string& tag, int playerIndex, int productId, int row = 0);

    // The completion of all three tags, on the GL thread.
    void onHttpRequestCompleted(engine::HttpClient* sender, engine::HttpResponse* response) override;

    // What an order hands to the Java side for a shop row: the order id, the
    // first list's price ("%.f") and amount, and the item number (row + 1),
    // or for a "qx" order of platform 2 the second list's product code in its
    // place (then sent with toPay2).
    struct Order_Texts {
        std::string order_id, price, amount, last;
        bool second = false;
    };
    static Order_Texts Texts_Of(const Pay_Order& order, int row);
    // Hands the order over (toPay or toPay2). False (nothing handed) for a
    // row outside the tables.
    static bool Hand_Order(const Pay_Order& order, int row);

private:
    Shoplist() = default;
    int m_Order_Row = 0;  // the row of the last order asked
};
