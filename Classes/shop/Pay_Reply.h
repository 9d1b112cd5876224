#pragma once
// Decoders of the web service's payment replies. Each takes the parsed JSON
// root and fills its record only when the whole reply is sound: "flag" the
// text "1", "retMap" an object, every key present with its type (numbers as
// ints, the product code as text). Anything else is a failed reply that
// changes nothing.
#include <json/json.h>

#include <string>

// One row of a jewel product list.
struct Pay_Product {
    int m_Gold = 0;        // jewels
    int m_Product_ID = 0;
    float m_Price = 0.f;   // in currency units (the reply gives hundredths)
    std::string m_Palis;   // product code, second-list rows only
};

// Reply of "getPlist": rows by element index; an element fills its row of the
// second list when its "platid" is 2 and the pay platform is "qx", else of the
// first. The tables have six rows: later elements are dropped (logged).
struct Pay_Plist {
    static constexpr int ROWS = 6;
    bool m_bFirst[ROWS] = {};
    bool m_bSecond[ROWS] = {};
    Pay_Product m_First[ROWS];
    Pay_Product m_Second[ROWS];
};

// Reply of "getOrder".
struct Pay_Order {
    int m_Plat_ID = 0;
    int m_Order_ID = 0;
};

bool Pay_Decode_Plist(const Json::Value& root, const std::string& payPlat, Pay_Plist& out);
bool Pay_Decode_Order(const Json::Value& root, Pay_Order& out);
// Reply of "checkPay": the new jewel balance.
bool Pay_Decode_Gold(const Json::Value& root, int& gold);
