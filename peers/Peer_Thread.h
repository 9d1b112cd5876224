#pragma once
// The name the loopback peers give their threads (threads those start inherit
// it), so that a host that runs them in its own process can tell their share
// of its CPU.
#include <pthread.h>

namespace peers {

constexpr const char* PEER_THREAD_NAME = "qv-peer";
inline void Name_Peer_Thread() { pthread_setname_np(pthread_self(), PEER_THREAD_NAME); }

}  // namespace peers
