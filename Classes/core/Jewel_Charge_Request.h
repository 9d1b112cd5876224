#pragma once
// Request 117: hands the login record and the platform balance to a game
// server, which credits the jewels bought through the platform's payment and
// answers with the new Star balance and the amount just paid. The title (and
// the shop, with the same layout) runs
//
//   Jewel_Charge_Request charge(&m_Net);
//   charge.Procedure().Screen([&](const Net_Reply&) { ... charge.Paid() ... });
//   return charge.Run();
//
// Star changes only with result 0, as the reply says. Any other result that is
// not one of the common failures changes nothing and is reported by Refused().
// Nothing of the login record is logged.
#include "Net_Request.h"

struct Jewel_Charge_Reply {
    int m_Result = -1;
    int m_Star = 0;
    int m_Paid = 0;
};

class Jewel_Charge_Request {
public:
    // The alarm box answers a failed charge under this packet type.
    enum { PACKET_TYPE = 117, ALARM_PACKET_TYPE = 119 };

    explicit Jewel_Charge_Request(Net_Owner* owner = nullptr);

    Net_Request& Procedure() { return m_Request; }
    int Run() { return m_Request.Run(); }

    const Jewel_Charge_Reply& Reply() const { return m_Reply; }
    bool Succeeded() const { return m_Reply.m_Result == 0; }
    bool Refused() const { return m_Reply.m_Result > 0 && m_Reply.m_Result != 255 && m_Reply.m_Result != 250 && m_Reply.m_Result != 240; }
    int Paid() const { return m_Reply.m_Paid; }

    // Fields after the protocol version, from g_Info's login record.
    static void Write(WM_Packet& packet);
    static void Read(Net_Reply& r, Jewel_Charge_Reply& out);

private:
    Net_Request m_Request;
    Jewel_Charge_Reply m_Reply;
};
