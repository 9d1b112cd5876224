#pragma once
// What a refused messenger post shows: the messenger's refusal codes as texts
// of the table, shared by the friend invitation and the Choco gifts of the
// lobby and the school ranking.

// The codes -17 to -10 and -32 to -30 as texts of the table; other for any
// other code.
const char* Messenger_Code_Text(int code, const char* other);

// The message of a refused Choco gift post (the gift's own text for a code
// the table does not name), into out of size bytes.
void Choco_Present_Message(int code, char* out, int size);
