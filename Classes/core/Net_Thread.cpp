#include "Net_Thread.h"

#include "Net_Owner.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Work_Threads.h"
#include "engine/Director.h"
#include "engine/Log.h"

bool Net_Start(Net_Owner* owner, void* (*fn)(void*), void* arg, pthread_t* handle) {
    if (owner && owner->Busy()) {
        QV_LOGW("Net", "a request of this screen is still running: not started again");
        return false;
    }
    if (owner) owner->Begin();
    Work_Thread_Begin();
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t t;
    const int rc = pthread_create(&t, &attr, fn, arg);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        QV_LOGE("Net", "request thread not created (%d)", rc);
        Work_Thread_End();
        if (owner) owner->End();
        return false;
    }
    if (handle) *handle = t;
    return true;
}

int Net_Alarm_Kind(int outcome) {
    switch (outcome) {
        case 1: return 0;
        case 2: return 1;
        case 3: return 3;
        case 4: return 2;
        case 5: return 4;
        default: return -1;
    }
}

void Net_Thread_End(Net_Owner* owner, int outcome, int packetType, bool silent) {
    const int kind = silent ? -1 : Net_Alarm_Kind(outcome);
    std::shared_ptr<const Net_Owner::Presence> presence = owner ? owner->Presence_Of() : nullptr;
    // Finished before its alarm can be answered: a Reconnect pressed as soon
    // as the box shows starts the request again.
    engine::Ref* screen = owner ? owner->Finish() : nullptr;
    if (kind >= 0) {
        // Runs on the GL thread before the screen's release below.
        engine::Director::instance().post([presence, kind, packetType] {
            if (presence && !presence->Present()) {
                QV_LOGI("Net", "alarm %d of packet %d dropped: its screen was left", kind, packetType);
                // Nothing will answer the box that would have hidden the spinner.
                if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
                return;
            }
            if (gp_Util_Alarm_Box) gp_Util_Alarm_Box->Set_Alarm(kind, packetType);
        });
    }
    QV_LOGD("Net", "pthread  종료 \n");
    Net_Owner::Release_Later(screen);
    Work_Thread_End();
}
