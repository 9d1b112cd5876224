#include "Mission_Report.h"

#include <atomic>

#include "Info.h"
#include "Net_Thread.h"

namespace {
void Start_Thread(const MISSION_INFO& mission) {
    // The thread gets its own copy: the mission list may be rewritten meanwhile.
    auto* copy = new MISSION_INFO(mission);
    if (!Net_Start(nullptr, &do_Socket_Mission_Complete, copy)) {
        delete copy;
    }
}

std::atomic<Mission_Report_Starter> g_Starter{&Start_Thread};
}  // namespace

void Set_Mission_Report_Starter(Mission_Report_Starter starter) {
    g_Starter.store(starter != nullptr ? starter : &Start_Thread);
}

void Start_Mission_Report(const MISSION_INFO& mission) { g_Starter.load()(mission); }
