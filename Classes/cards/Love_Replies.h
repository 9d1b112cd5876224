#pragma once
// The replies of the affection places' requests (love talk 31, love bonus
// 33): each decoded into a plain record by one reader, after the request
// layer has taken the result byte, and applied to the place's part of g_Info
// by one commit, under the record mutex the background timer counts the same
// fields down under. A reply that ends too early is marked malformed and must
// not be committed.

class Net_Reply;

namespace Love_Reply {

struct Talk {
    int m_Result = -1;  // 0 done; any other value a refusal
    int m_Love = 0;
    int m_Star = 0;
    int m_Cool_Down = 0;  // seconds, result 0 only
};

struct Bonus {
    int m_Result = -1;
    int m_Kind = -1;  // the kind the server answers for
    int m_Love = 0;
    int m_Index = -1;  // the drawn bonus
    int m_Time = 0;    // seconds, result 0 and kind 2 only
    // Result 0 with a kind and, where it is used, a bonus the place knows;
    // otherwise the reply is handled as a refusal.
    bool Done() const { return m_bDone; }
    bool m_bDone = false;
};

void Read(Net_Reply& r, Talk& out);
void Read(Net_Reply& r, int place, Bonus& out);

// The love, the jewels and the cool-down of the action that was sent.
void Commit(int place, int action, const Talk& in);
// The love; a taken bonus (kind 2) with its time.
void Commit(int place, const Bonus& in);

}  // namespace Love_Reply
