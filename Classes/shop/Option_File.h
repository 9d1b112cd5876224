#pragma once
// "Option.txt" in the files directory: the two sound switches as two 4-byte
// little-endian ints, sound effects first, then music (1 on, 0 off). The title
// reads it at start, the settings screen writes it when a switch changed.
#include <cstddef>
#include <string>

// Reads the file of dir (with its trailing separator) into sound and music.
// A missing file, one shorter than 8 bytes or one holding a value other than
// 0 or 1 changes neither (logged for the last two). True when both were read.
bool Option_File_Read(const std::string& dir, int& sound, int& music);

// The same for the file's bytes.
bool Option_File_Parse(const unsigned char* data, size_t size, int& sound, int& music);

// Writes sound and music as the file's first 8 bytes; bytes after them in an
// existing file stay. Written to a file beside it and renamed over it, so a
// failed write leaves the old file whole. False (logged) when nothing was written.
bool Option_File_Write(const std::string& dir, int sound, int music);
