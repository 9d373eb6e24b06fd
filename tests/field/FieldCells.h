#pragma once

// Reading and writing a field view's current map by lists of live cells, and a
// plain model of one generation to compare the view with.

#include <FieldView.h>

#include <Common.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using CellSet = std::set<std::pair<int32, int32>>;

// The live cells and the field's size, to compare a field before and after.
struct FieldState {
    CellSet live;
    int32 columns;
    int32 rows;
    bool operator==(const FieldState&) const = default;
};

inline CellSet LiveCells(const TFieldView& view)
{
    CellSet live;
    uint8** map = view.CurrentMap();
    for (int32 x = 0; x < gxCustomSet->XBlocks; x++)
        for (int32 y = 0; y < gxCustomSet->YBlocks; y++)
            if (map[x][y] != 0)
                live.insert({ x, y });
    return live;
}

inline void SetCells(TFieldView& view, const CellSet& cells, uint8 value = 1)
{
    uint8** map = view.CurrentMap();
    for (auto [x, y] : cells)
        map[x][y] = value;
}

// The rows of the current map as digits, row 0 first: "0" dead, "1" live.
inline std::vector<std::string> Rows(const TFieldView& view)
{
    std::vector<std::string> rows;
    uint8** map = view.CurrentMap();
    for (int32 y = 0; y < gxCustomSet->YBlocks; y++) {
        std::string row;
        for (int32 x = 0; x < gxCustomSet->XBlocks; x++)
            row += map[x][y] != 0 ? '1' : '0';
        rows.push_back(row);
    }
    return rows;
}

// One generation the plain way: eight reads with a modulo each; a cell with two
// neighbours keeps its byte.
inline std::vector<std::vector<uint8>> ModelStep(
    const std::vector<std::vector<uint8>>& cells, int32 columns, int32 rows)
{
    std::vector<std::vector<uint8>> next(columns, std::vector<uint8>(rows));
    for (int32 x = 0; x < columns; x++) {
        for (int32 y = 0; y < rows; y++) {
            int n = 0;
            for (int dx = -1; dx <= 1; dx++)
                for (int dy = -1; dy <= 1; dy++)
                    if ((dx != 0 || dy != 0)
                        && cells[(x + dx + columns) % columns][(y + dy + rows) % rows] != 0)
                        n++;
            next[x][y] = n == 3 ? 1 : n == 2 ? cells[x][y] : 0;
        }
    }
    return next;
}
