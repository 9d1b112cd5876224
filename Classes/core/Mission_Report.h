#pragma once
#include "Info_Records.h"

// Starts the report of a met mission on a thread of its own (detached).
// Tests may replace the starter to watch what would be reported; null restores it.
using Mission_Report_Starter = void (*)(const MISSION_INFO& mission);
void Set_Mission_Report_Starter(Mission_Report_Starter starter);
void Start_Mission_Report(const MISSION_INFO& mission);
