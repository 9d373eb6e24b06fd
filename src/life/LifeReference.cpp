/*
 * Works out the next generation of a wrapped field cell by cell, counting eight neighbours through
 * the column pointers and asking the rule. It reads `current` throughout, so `next` must not share
 * its columns.
 */
#include "LifeReference.h"

void LifeReferenceStep(const uint8* const* current, uint8* const* next, int32 columns, int32 rows,
    const LifeRule& rule)
{
    for (int32 x = 0; x < columns; x++) {
        for (int32 y = 0; y < rows; y++) {
            int32 count = 0;
            for (int32 dx = -1; dx <= 1; dx++) {
                for (int32 dy = -1; dy <= 1; dy++) {
                    if (dx == 0 && dy == 0)
                        continue;
                    // Adding columns first keeps the operand non-negative: of 10 columns, x = 0
                    // and dx = -1 give 9.
                    int32 nx = (x + dx + columns) % columns;
                    int32 ny = (y + dy + rows) % rows;
                    if (current[nx][ny] != 0)
                        count++;
                }
            }
            uint8 cell = current[x][y];
            if (cell == 0)
                next[x][y] = rule.Born(count) ? 1 : 0;
            else if (!rule.Survives(count))
                next[x][y] = 0;
            else
                next[x][y] = rule.Born(count) ? 1 : cell;
        }
    }
}
