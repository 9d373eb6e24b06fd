/*
 * Turns a rectangle of a torus map into RLE text, row by row. Write counts dead and live runs and
 * hands finished ones to Output, which ignores zero counts and breaks the lines. Row ends are held
 * back as a count until a later live cell needs them, so tokens must go out in the order row ends,
 * dead cells, live cells.
 */
#include "RleWriter.h"

namespace {

constexpr size_t kLineLength = 70;

int32 Wrap(int64 value, int32 size)
{
    // The remainder takes the sign of value: -1 on 10 columns gives -1 here and 9 after the
    // correction.
    int64 r = value % size;
    return static_cast<int32>(r < 0 ? r + size : r);
}

} // namespace

// Collects run tokens ("12o", "$") into lines, breaking only between tokens.
class TRleWriter::Output {
public:
    explicit Output(std::string& text)
        : fText(text)
    {
    }

    void Token(int64 count, char tag)
    {
        if (count < 1)
            return;
        std::string token = count > 1 ? std::to_string(count) : std::string();
        token += tag;
        if (fLine + token.size() > kLineLength) {
            fText += '\n';
            fLine = 0;
        }
        fText += token;
        fLine += token.size();
    }

    void End()
    {
        Token(1, '!');
        fText += '\n';
    }

private:
    std::string& fText;
    size_t fLine = 0;
};

std::string TRleWriter::Write(const uint8* const* map, int32 columns, int32 rows, int32 left,
    int32 top, int32 width, int32 height, const LifeRule& rule)
{
    if (map == nullptr || columns < 1 || rows < 1 || width < 0 || height < 0)
        width = height = 0;
    std::string text = "#C Written by Quelvo\n";
    text += "x = " + std::to_string(width) + ", y = " + std::to_string(height)
        + ", rule = " + rule.Text() + "\n";
    Output out(text);
    int64 pendingRows = 0; // row ends not yet written: empty rows at the end are dropped
    for (int32 y = 0; y < height; y++) {
        const int32 row = Wrap(int64(top) + y, rows);
        int64 deadRun = 0;
        int64 liveRun = 0;
        bool rowStarted = false;
        // Rows .O., ..O and OOO come out as bo$2bo$3o!; a dead run still open when its row ends is
        // dropped.
        for (int32 x = 0; x < width; x++) {
            bool live = map[Wrap(int64(left) + x, columns)][row] != 0;
            if (live) {
                if (!rowStarted) {
                    out.Token(pendingRows, '$');
                    pendingRows = 0;
                    rowStarted = true;
                }
                out.Token(deadRun, 'b');
                deadRun = 0;
                ++liveRun;
            } else {
                out.Token(liveRun, 'o');
                liveRun = 0;
                ++deadRun;
            }
        }
        out.Token(liveRun, 'o');
        ++pendingRows;
    }
    out.End();
    return text;
}
