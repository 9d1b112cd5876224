#pragma once
// "Option.txt" in the files directory: the two sound switches as two 4-byte
// little-endian ints, sound effects first, then music (1 on, 0 off). The title
// reads it at start, the settings screen writes it when a switch changed.
#include <cstddef>
#include <string>

// Reads the file of dir (with its trailing separator) into sound and music:
// its first 4 bytes into sound and the next 4 into music, each value as it
// stands (the screens show a value other than 0 or 1 as neither). A field
// beyond the end of a short file keeps its value (logged); only the first 8
// bytes are read. A missing file, or one that cannot be read, changes
// neither. True when both were read.
bool Option_File_Read(const std::string& dir, int& sound, int& music);

// The same for the file's first bytes (at most 8 are looked at).
bool Option_File_Parse(const unsigned char* data, size_t size, int& sound, int& music);

// Writes sound and music as the file's first 8 bytes; bytes after them in an
// existing file stay. Written to a file beside it and renamed over it, so a
// failed write leaves the old file whole. False (logged) when nothing was written.
bool Option_File_Write(const std::string& dir, int sound, int music);
