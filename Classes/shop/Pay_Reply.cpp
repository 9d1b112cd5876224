/*
 * Checks the common envelope of a payment reply in Ret_Map, then reads the fields of one reply
 * kind. Each decoder works on locals and assigns its output last, so a false return leaves the
 * caller's record as it was.
 */
#include "Pay_Reply.h"

#include <memory>

#include "Web_Request.h"
#include "engine/Log.h"

namespace {

const char* const kTag = "Scene_Shop";

// "flag" "1" and the "retMap" object.
bool Ret_Map(const Json::Value& root, Json::Value& map) {
    std::string flag;
    if (!Web_Request::Get_Text(root, "flag", flag) || flag != "1") return false;
    return Web_Request::Get_Object(root, "retMap", map);
}

}  // namespace

bool Pay_Decode_Plist(const Json::Value& root, const std::string& payPlat, Pay_Plist& out) {
    Json::Value map;
    if (!Ret_Map(root, map) || !map.isMember("plist") || !map["plist"].isArray()) return false;
    const Json::Value& list = map["plist"];
    Pay_Plist t;
    const int n = static_cast<int>(list.size());
    // With eight products the warning reports two dropped; those two are not checked either, so a
    // bad field there does not fail the reply.
    if (n > Pay_Plist::ROWS) QV_LOGW(kTag, "pay_getPlist: %d products, the last %d dropped", n, n - Pay_Plist::ROWS);
    for (int i = 0; i < n && i < Pay_Plist::ROWS; ++i) {
        const Json::Value& e = list[i];
        int platid = 0, price = 0;
        Pay_Product p;
        if (!Web_Request::Get_Int(e, "platid", platid) || !Web_Request::Get_Int(e, "gold", p.m_Gold) ||
            !Web_Request::Get_Int(e, "productid", p.m_Product_ID) || !Web_Request::Get_Int(e, "price", price))
            return false;
        // A price of 1250 becomes 12.5.
        p.m_Price = static_cast<float>(price) / 100.f;
        // Both lists share the index i, so each list can have gaps: if element 1 goes to the
        // second list, row 1 of the first stays empty. The m_bFirst and m_bSecond flags tell which
        // rows are filled.
        if (platid == 2 && payPlat == "qx") {
            if (!Web_Request::Get_Text(e, "palis", p.m_Palis)) return false;
            t.m_Second[i] = p;
            t.m_bSecond[i] = true;
        } else {
            t.m_First[i] = p;
            t.m_bFirst[i] = true;
        }
    }
    out = t;
    return true;
}

bool Pay_Decode_Order(const Json::Value& root, Pay_Order& out) {
    Json::Value map, order;
    if (!Ret_Map(root, map) || !Web_Request::Get_Object(map, "order", order)) return false;
    Pay_Order t;
    if (!Web_Request::Get_Int(order, "platid", t.m_Plat_ID) || !Web_Request::Get_Int(order, "orderid", t.m_Order_ID)) return false;
    out = t;
    return true;
}

bool Pay_Decode_Gold(const Json::Value& root, int& gold) {
    Json::Value map;
    int g = 0;
    if (!Ret_Map(root, map) || !Web_Request::Get_Int(map, "gold", g)) return false;
    gold = g;
    return true;
}
