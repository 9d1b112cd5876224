#pragma once
// Percent-encoding of values put into web request addresses.
#include <string>
#include <string_view>

// Every byte outside A-Z a-z 0-9 and "-_.~" becomes %XX (upper-case hex), so
// ordinary ids and numbers pass unchanged and UTF-8 text is encoded byte by byte.
std::string Url_Encode(std::string_view value);

// Appends key=value (value encoded) to an address, with '?' before the first
// parameter and '&' before the others.
void Url_Add_Param(std::string& url, std::string_view key, std::string_view value);
