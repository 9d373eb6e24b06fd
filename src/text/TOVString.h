#pragma once

#include <SupportDefs.h>

// Helpers for NUL-terminated byte strings. Positions count from 1 and a position
// result of 0 means "not found". Every function that writes a destination accepts
// the source buffer itself as the destination; the caller makes the destination
// large enough. A start position below 1 is taken as 1.
//
// A blank is one of the six white-space bytes of the C locale (space, tab, line
// feed, vertical tab, form feed, carriage return); bytes from 0x80 up never are,
// so UTF-8 text is never cut inside a character.

// Copies the source without its leading blanks; returns the result's length.
int32 trimleft(char* dest, const char* source);
// Copies the source without its trailing blanks; returns the result's length.
int32 trimright(char* dest, const char* source);
// Copies the source without leading and trailing blanks; returns the result's length.
int32 trim(char* dest, const char* source);
// Copies count characters from position start; a count of 0, or one that runs past
// the end, takes everything up to the end. A negative count or a start past the end
// gives an empty result. Returns the number of characters copied.
int32 mid(char* dest, const char* source, int32 start, int32 count);
// Position of the first occurrence of pattern at or after start, or 0.
int32 instr(const char* text, const char* pattern, int32 start);
// Replaces the first occurrence of pattern at or after start by replacement and
// writes the result to dest. Returns the pattern's length when it was found (so an
// empty pattern inserts and returns 0), or 0 with dest untouched when it was not.
int32 repstr(
    char* dest, const char* source, const char* pattern, const char* replacement, int32 start);
