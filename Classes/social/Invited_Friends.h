#pragma once
// The messenger friends already invited (g_Info.m_Invite_Friend_List): the
// reply of the invited-friends request that replaces them, and the one
// invitation a counted invitation adds. Request threads write the list and
// the GL thread reads it, each under the record mutex.
#include <string>
#include <vector>

class Net_Reply;

namespace Invited_Friends {

// Messenger ids kept per entry, its terminating zero included.
constexpr int ID_SIZE = 64;

// The u16 count and that many zero-terminated messenger ids (each kept to
// ID_SIZE - 1 bytes). False when the reply ends inside the list.
bool Read(Net_Reply& r, std::vector<std::string>& ids);

// The list becomes these ids, in order (id 0, no cool-down).
void Replace(const std::vector<std::string>& ids);
// One more invited friend at the end.
void Add(const std::string& id);

int Count();
std::vector<std::string> Snapshot();

}  // namespace Invited_Friends
