#pragma once
// The lobby's countdown to the end of the ranking week. Its text (slot 111:
// days, then hours of two digits) writes its second field as "%02" with no
// conversion letter, which printf does not define; the fields are therefore
// rendered here one by one: each '%' with its flags and width takes the next
// value as a decimal number, and a conversion letter 'd', when present, is
// consumed. "%%" is a percent sign. Values beyond count are 0.
#include <cstddef>

void Render_Int_Fields(char* out, std::size_t size, const char* text, const int* values, int count);

// Slot 111 of the text table with days and hours (s is whole seconds left).
void Week_Timer_Text(char* out, std::size_t size, int seconds);
