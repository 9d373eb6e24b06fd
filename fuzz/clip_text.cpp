// Pastes arbitrary text into fields of chosen sizes and places and checks each cell
// against a plain model of the paste: rows at the stride of the first line, a line feed
// ending its row with dead cells, every cell wrapped into the field, later writes over
// earlier ones. Then copies the whole field and pastes it back into an empty one, which
// must give the field again with every live byte that has no character of its own read
// back as 1. Last, the same bytes go through the tiled row writer and reader of the
// native files, on maps of up to 40 columns and 70 rows so that whole tiles of eight
// and the columns and rows beside them are met: each character and cell is checked
// against the one-at-a-time form, and the rows outside the band are left alone.

#include "FuzzCheck.h"

#include <CellText.h>

#include "CellMap.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Row j of the band is rows + j * stride, one character a column; a row reads as dead
// from its length on.
void CheckRows(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int32 columns = input.ConsumeIntegralInRange<int32>(1, 40);
    const int32 rows = input.ConsumeIntegralInRange<int32>(1, 70);
    const int32 first = input.ConsumeIntegralInRange<int32>(0, rows - 1);
    const int32 count = input.ConsumeIntegralInRange<int32>(0, rows - first);
    const size_t stride = static_cast<size_t>(columns) + input.ConsumeIntegralInRange<int32>(0, 20);
    std::vector<int32> lengths(count);
    for (int32& length : lengths)
        length = input.ConsumeIntegralInRange<int32>(0, static_cast<int32>(stride));
    std::vector<uint8_t> bytes = input.ConsumeRemainingBytes<uint8_t>();
    auto byte = [&](size_t i) { return bytes.empty() ? uint8_t(0) : bytes[i % bytes.size()]; };

    CellMap map(columns, rows, static_cast<int32>(size % 32));
    for (int32 x = 0; x < columns; x++)
        for (int32 y = 0; y < rows; y++)
            map.At(x, y) = byte(static_cast<size_t>(x) * rows + y);
    std::vector<char> text(stride * count + 1, '#');
    TCellText::WriteRows(map.Map(), columns, first, count, text.data(), stride);
    for (int32 j = 0; j < count; j++) {
        for (size_t i = 0; i < stride; i++) {
            char expected = '#';
            if (i < static_cast<size_t>(columns)) {
                expected = static_cast<char>('0' + map.At(static_cast<int32>(i), first + j));
                if (expected == '\n' || expected == '\0')
                    expected = '1';
            }
            Check(text[j * stride + i] == expected);
        }
    }

    for (size_t i = 0; i + 1 < text.size(); i++)
        text[i] = static_cast<char>(byte(i * 7 + 3));
    CellMap back(columns, rows, static_cast<int32>(size % 29));
    back.Fill(0x77);
    TCellText::ReadRows(text.data(), stride, lengths.data(), count, back.Map(), columns, first);
    for (int32 x = 0; x < columns; x++) {
        for (int32 y = 0; y < rows; y++) {
            uint8 expected = 0x77;
            if (y >= first && y < first + count) {
                int32 j = y - first;
                char c = text[j * stride + x];
                expected
                    = x < lengths[j] && c != '\n' && c != '\0' ? static_cast<uint8>(c - '0') : 0;
            }
            Check(back.At(x, y) == expected);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckRows(data, size);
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
