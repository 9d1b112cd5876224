// Arbitrary bytes taken as a reply to the friend invitations' list request,
// of any size its reply buffer takes: the reader takes one messenger id per
// count or fails, never past the reply, each id within its field, and what it
// accepts becomes the invited list as read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Info.h"
#include "Invited_Friends.h"
#include "Net_Reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int n = size > 65539 ? 65539 : static_cast<int>(size);
    Net_Reply r(reinterpret_cast<const char*>(data), n);
    r.Read_Head(0);
    if (r.Malformed()) return 0;
    const int result = r.Result();
    if (result == 255 || result == 250 || result == 240) return 0;
    std::vector<std::string> ids;
    const bool ok = Invited_Friends::Read(r, ids);
    if (ok == r.Malformed() || r.Left() < 0) __builtin_trap();
    for (const std::string& id : ids)
        if (id.size() >= static_cast<size_t>(Invited_Friends::ID_SIZE) || id.find('\0') != std::string::npos) __builtin_trap();
    if (!ok) return 0;
    Invited_Friends::Replace(ids);
    if (Invited_Friends::Count() != static_cast<int>(ids.size()) || Invited_Friends::Snapshot() != ids) __builtin_trap();
    Invited_Friends::Replace({});
    return 0;
}
