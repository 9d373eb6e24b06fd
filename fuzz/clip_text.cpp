// Pastes arbitrary text into fields of chosen sizes and places and checks each cell
// against a plain model of the paste: rows at the stride of the first line, a line feed
// ending its row with dead cells, every cell wrapped into the field, later writes over
// earlier ones. Then copies the whole field and pastes it back into an empty one, which
// must give the field again with every live byte that has no character of its own read
// back as 1.

#include "FieldFuzz.h"

#include <CellText.h>

#include "../tests/field/CellMap.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    int32 columns = 1 + data[0] % 12;
    int32 rows = 1 + data[1] % 12;
    int32 left = static_cast<int8_t>(data[2]);
    int32 top = static_cast<int8_t>(data[3]);
    std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
    text = text.c_str(); // a clip text ends at its NUL

    CellMap map(columns, rows);
    map.Fill(0x55);
    std::vector<std::vector<int>> model(columns, std::vector<int>(rows, 0x55));
    size_t width = text.find('\n');
    if (width != std::string::npos && width > 0) {
        size_t height = text.size() / (width + 1);
        for (size_t j = 0; j < height; j++) {
            bool ended = false;
            for (size_t i = 0; i < width; i++) {
                char c = text[j * (width + 1) + i];
                ended = ended || c == '\n';
                long x = ((left + static_cast<long>(i)) % columns + columns) % columns;
                long y = ((top + static_cast<long>(j)) % rows + rows) % rows;
                model[x][y] = ended ? 0 : static_cast<uint8>(c - '0');
            }
        }
    }
    TCellText::Paste(text.c_str(), map.Map(), columns, rows, left, top);
    for (int32 x = 0; x < columns; x++)
        for (int32 y = 0; y < rows; y++)
            Check(map.At(x, y) == model[x][y]);

    auto copied = TCellText::Copy(map.Map(), 0, 0, columns - 1, rows - 1);
    Check(copied != nullptr);
    Check(std::strlen(copied.get()) == static_cast<size_t>((columns + 1) * rows));
    CellMap back(columns, rows);
    back.Fill(0);
    TCellText::Paste(copied.get(), back.Map(), columns, rows, 0, 0);
    for (int32 x = 0; x < columns; x++) {
        for (int32 y = 0; y < rows; y++) {
            uint8 cell = map.At(x, y);
            uint8 expected = (cell == 208 || cell == 218) ? 1 : cell;
            Check(back.At(x, y) == expected);
        }
    }
    return 0;
}
