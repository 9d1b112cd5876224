#pragma once
// Request and reply 99, the students of one school: the request names the
// school and the schools of its region; the reply gives the school's score,
// the region's scores (read one by one, never stored, so their count is
// bounded by the reply itself), the students with their scores and cards,
// whether the player's own rank is shown, and the number of students.
#include <vector>

#include "Net_Info_Rank.h"

class Net_Reply;
class Net_Request;

namespace Student_Rank_Codec {

enum { PACKET_TYPE = 99 };
// A frame's payload length is a u16: the largest reply fits.
enum { REPLY_BUFFER = 4 + 65535 };
// Region ids one request frame holds after its fixed fields.
enum { REGION_MAX = 4000 };

// The school id and, for an id other than 0, the region's count and ids (at
// most REGION_MAX of them).
void Write(Net_Request& req, unsigned short school, const std::vector<unsigned short>& region);

struct Reply {
    int m_School_Score = 0;
    int m_Region_Count = 0;   // region scores read
    int m_Schools_Ahead = 0;  // region scores strictly above the school's
    std::vector<Net_Info_Rank> m_Students;  // in reply order; links unused
    bool m_bRank_Shown = true;
    int m_Total = 0;
};

// Reads what follows the result byte; false (the reply is then malformed)
// when it ends before the last field.
bool Read(Net_Reply& r, Reply& out);

}  // namespace Student_Rank_Codec
