#pragma once
// The web profile request "rank_setinfo" that the nickname and head popups
// send, the reading of its reply, and the update of the player's own rows.
#include <string>
#include "engine/Engine_Fwd.h"

class Util_Popup;

enum Rank_Setinfo_Result { RANK_SETINFO_FAILED, RANK_SETINFO_REFUSED, RANK_SETINFO_OK };

// POST to the web service's "/userAction_setInfo.action" with the player's
// play index and open id and the given nickname and head number text, every
// value percent-encoded. The caller sets the target and sends it.
engine::HttpRequest* Rank_Setinfo_Request(const char* nickname, const char* head);

// A reply fails unless it is an HTTP 200 whose body is a JSON object; its
// flag "-1" (text or number) is a refusal, with "msg" (or "") in msg; any
// other flag, or none, is a saved change.
Rank_Setinfo_Result Rank_Setinfo_Read(engine::HttpResponse* response, std::string* msg);

// The popup's input goes off and the loading spinner on; the request for the
// given nickname and head goes out with its reply to target, the popup itself.
void Rank_Setinfo_Send(Util_Popup* popup, engine::HttpTarget* target, const char* nickname, const char* head);

// For the target's completion: a response hides the spinner; true only for a
// reply to the request above, read into result and msg. A saved nickname or
// head (the one that was sent; null for the other) becomes the player's own,
// in the record and in the own rows.
bool Rank_Setinfo_Reply(engine::HttpResponse* response, const char* nickname, const char* head,
                        Rank_Setinfo_Result* result, std::string* msg);

// The player's own rows in the friend lists (found by open id) and in the
// world list (by play index): a non-null nickname is stored with the player's
// play index, a non-null head as the row's picture.
void Rank_Setinfo_Own_Rows(const char* nickname, const char* head);
