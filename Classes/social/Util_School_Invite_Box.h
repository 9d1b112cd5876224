#pragma once
// The school invite box of the school ranking (own school only): the
// player's playing friends in two columns, each with an invite button. A
// friend who takes messenger messages gets a school invitation through the
// Java side, whose answer (g_CHK_SCHOLL_INVITE) shows the sent popup and
// disables that friend's button for as long as the box lives.
#include "Util_Friend_Box.h"

class Scene_Student_Rank;

class Util_School_Invite_Box : public Util_Friend_Box {
public:
    static constexpr const char* INVITE_CODE = "874";
    static constexpr const char* INVITE_PICTURE = "/data/data/com.orbelco.brqs.dorvelta/files/m_school_01.jpg";

    bool init() override;
    void Set_Owner(Scene_Student_Rank* owner);
    void updateTime_Process(float dt) override;
    // Waiting for the Java side's answer to an invitation.
    bool Invitation_Pending() const { return Java_Pending(); }

protected:
    void On_Invate(const Net_Info_Rank& f) override;
    void On_Option(const School_Requests::Option_Reply& o) override;
    void On_Reward_Yes() override { Self_Run(true); }
};
