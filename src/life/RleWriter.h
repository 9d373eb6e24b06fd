#pragma once

#include "LifeRule.h"

#include <SupportDefs.h>

#include <string>

// Writes cells as standard RLE text: a "#C" line naming the program, the header with
// the rule the cells live under, and the cells in lines of at most 70 characters ending
// with "!".
class TRleWriter {
public:
    // The width × height rectangle of a torus map of columns × rows cells (map[x][y],
    // any non-zero byte live) whose top-left cell is (left, top), wrapping at the edges.
    static std::string Write(const uint8* const* map, int32 columns, int32 rows, int32 left,
        int32 top, int32 width, int32 height, const LifeRule& rule = LifeRule());

private:
    class Output;
};
