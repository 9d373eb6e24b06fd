#pragma once

#include <SupportDefs.h>

#include <random>

// Edits of a rectangle of cells on a torus map of columns x rows cells (map[x][y]):
// clearing it or everything around it, mirroring it, turning it a quarter round and
// filling it at random. The rectangle is given by its top-left cell inside the field
// and its size, at most the field's; it wraps across the edges as a paste does, so a
// block that runs off the right edge goes on at the left.
class TSelectionTransform {
public:
    struct Block {
        int32 left;
        int32 top;
        int32 width;
        int32 height;
    };

    // The map must stay valid while the transform is used; nothing is copied.
    TSelectionTransform(uint8* const* map, int32 columns, int32 rows);

    // False for a block that does not start inside the field or is larger than it;
    // every operation below does nothing for such a block.
    bool Fits(const Block& block) const;

    void Clear(const Block& block);
    void ClearOutside(const Block& block);
    // Left to right, and top to bottom.
    void FlipHorizontally(const Block& block);
    void FlipVertically(const Block& block);
    // Turns the w x h block a quarter round about its top-left cell into an h x w
    // block there; the cells of the old block that the new one does not cover die, and
    // every cell of the new one is written, as a paste writes its block. False, changing
    // nothing, when the turned block would be larger than the field.
    bool Rotate(const Block& block, bool clockwise, Block* turned);
    // Each cell of the block lives with the chance of percent in a hundred (1 to 100;
    // other values are brought within) and is dead otherwise.
    void RandomFill(const Block& block, int32 percent, std::mt19937& random);

private:
    int32 Column(int32 offset, const Block& block) const;
    int32 Row(int32 offset, const Block& block) const;
    // Sets the rows [first, first + count) of a column, wrapping at the bottom edge.
    void FillRows(int32 column, int32 first, int32 count, uint8 value);

    uint8* const* fMap;
    int32 fColumns;
    int32 fRows;
};
