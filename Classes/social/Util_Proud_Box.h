#pragma once
// The brag box: the player's playing friends in two columns; choosing one
// brags about the player's best score through the messenger, once the server
// says the friend takes messenger messages. The Java side answers through
// g_CHK_CHOCO_PRESENT_PROUD; a brag sent is acknowledged to the server with
// request 105 when its popup is closed. No screen shows the box yet: an
// owner adds it, gives it its request owner and hands it the alarm answers
// of packet types 73 and 105.
#include <atomic>

#include "Util_Friend_Box.h"

class Util_Proud_Box : public Util_Friend_Box {
public:
    enum { PT_CS_PROUD = School_Requests::PT_CS_PROUD };

    bool init() override;
    void updateTime_Process(float dt) override;
    // Disables the invite button of every friend.
    void CHK_Proud_Account();

    int NET_PROUD();
    static void* do_Socket_Proud(void* arg);

    // Waiting for the Java side's answer to a brag.
    bool Brag_Pending() const { return Java_Pending(); }

protected:
    void On_Invate(const Net_Info_Rank& f) override;
    void On_Option(const School_Requests::Option_Reply& o) override;
    void On_Reward_Yes() override;
    void Retry(int packetType) override;

private:
    std::atomic<int> m_nProud_Done{0};
};
