#pragma once

#include "LifeRule.h"

#include <SupportDefs.h>

#include <optional>

class TLineSource;
class TPatternInfo;

// Life 1.05 and 1.06 files, after their "#Life" line: "#P x y" places a block of rows
// ("*" live, anything else dead) around the field's centre, other lines give cells as
// "x y" around it, and everything wraps around the field.
class TLifeReader {
public:
    // Reads the lines into a dead map of columns x rows, both at least 1. A "#R" line
    // that names a Life-like rule ("#R 23/36", "#R B36/S23") gives it in *rule, the last
    // such line winning; one that names a rule the program cannot run sets *otherRule.
    // The cells are read all the same. The "#D" lines go to info's comments when info
    // is given.
    static void Read(TLineSource& source, uint8* const* map, int32 columns, int32 rows,
        bool* otherRule = nullptr, std::optional<LifeRule>* rule = nullptr,
        TPatternInfo* info = nullptr);
    // (value + size / 2) wrapped into 0 .. size - 1: a position counted from the centre
    // of a ring of size cells.
    static int32 Centred(int64 value, int32 size);
};
