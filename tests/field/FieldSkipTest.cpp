#include "FieldCells.h"
#include "FieldWindow.h"

#include <Entry.h>
#include <MessageCodes.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::vector<uint8>>;

// The engine leaves alone the parts of the field that did not change at the last
// generation, so every other change of the cells must reach it. Random commands of
// every kind that edits the field, with generations between them, each generation
// compared byte for byte with the plain model of the field before it.
class FieldSkipTest : public FieldWindowTest {
protected:
    Bytes Field()
    {
        Bytes bytes;
        Locked([&] {
            uint8** map = fField->CurrentMap();
            for (int32 x = 0; x < gxCustomSet->XBlocks; x++)
                bytes.emplace_back(map[x], map[x] + gxCustomSet->YBlocks);
        });
        return bytes;
    }

    void Select(int32 left, int32 top, int32 right, int32 bottom)
    {
        Locked([&] { gxAppPrivacy->SelRect = BRect(left, top, right, bottom); });
    }

    void Toggle(int32 x, int32 y)
    {
        ASSERT_TRUE(fDriver->MouseDown(CellCentre(x, y)));
        ASSERT_TRUE(fDriver->MouseUp(CellCentre(x, y), 0));
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    // A field of several strips and rows of tiles, all of it visible.
    void UseField(int32 columns, int32 rows)
    {
        gxCustomSet->XBlocks = columns;
        gxCustomSet->YBlocks = rows;
        gxCustomSet->XBlockSize = 1;
        gxCustomSet->YBlockSize = 1;
    }

    void PastePattern(const char* rle, int32 x, int32 y)
    {
        fApplication.Display().SetClipboardText(rle);
        Select(x, y, x, y);
        Send(MessageCode::kPastePatternText);
    }

    // A generation, compared with the model of the field before it.
    void Step(const std::string& after)
    {
        Bytes before = Field();
        Send(MessageCode::kStep);
        ASSERT_TRUE(WaitForRunEnd());
        ASSERT_EQ(Field(), ModelStep(before, gxCustomSet->XBlocks, gxCustomSet->YBlocks))
            << "generation after " << after;
    }

    void New()
    {
        ASSERT_EQ(BMessenger(fField).SendMessage(MessageCode::kNew), B_OK);
        ASSERT_TRUE(fAlerts.Answer(1));
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    void ToggleBlock(int32 x, int32 y)
    {
        for (auto [dx, dy] : { std::pair { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } })
            Toggle(x + dx, y + dy);
    }
};

// A field that has settled but for a blinker, so that the engine leaves all but one
// tile alone, then one edit far from the blinker and two generations: every edit must
// reach the engine.
TEST_F(FieldSkipTest, EachEditOfASettledFieldReachesTheEngine)
{
    UseField(200, 100);
    Show();
    struct Case {
        const char* name;
        std::function<void()> edit;
    };
    const Case cases[] = {
        { "toggles", [&] { ToggleBlock(50, 30); } },
        { "cut",
            [&] {
                Select(9, 9, 12, 12);
                Send(B_CUT);
            } },
        { "paste",
            [&] {
                Select(9, 9, 12, 12);
                Send(B_COPY);
                Select(50, 30, 50, 30);
                Send(B_PASTE);
            } },
        { "pattern text",
            [&] {
                fApplication.Display().SetClipboardText("x = 2, y = 2\n2o$2o!");
                Select(50, 30, 50, 30);
                Send(MessageCode::kPastePatternText);
            } },
        { "random", [&] { Send(MessageCode::kRandom); } },
        { "undo",
            [&] {
                ToggleBlock(50, 30);
                Step("the toggles");
                Step("a generation");
                for (int n = 0; n < 3; n++)
                    Send(MessageCode::kUndo);
            } },
        { "redo",
            [&] {
                ToggleBlock(50, 30);
                Step("the toggles");
                for (int n = 0; n < 2; n++)
                    Send(MessageCode::kUndo);
                Step("the undo");
                Step("a generation");
                Send(MessageCode::kUndo);
                for (int n = 0; n < 3; n++)
                    Send(MessageCode::kRedo);
            } },
        { "new", [&] { New(); } },
        { "open", [&] { Open("still.lif", "#Life 1.06\n0 0\n1 0\n0 1\n1 1\n"); } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        New();
        PastePattern("x = 2, y = 2\n2o$2o!", 10, 10);
        PastePattern("x = 3, y = 1\n3o!", 150, 80);
        for (int n = 0; n < 3; n++)
            Step("the start");
        test.edit();
        Step(test.name);
        Step("a generation");
    }
}

TEST_F(FieldSkipTest, GenerationsAfterEveryKindOfEditMatchTheModel)
{
    // Several tiles each way, all of them visible; a soup now and then, mostly small
    // edits on fields that have settled, where the engine leaves most tiles alone.
    const int32 columns = 200;
    const int32 rows = 100;
    UseField(columns, rows);
    Show();
    std::mt19937 random(7);
    auto below
        = [&](int32 limit) { return std::uniform_int_distribution<int32>(0, limit - 1)(random); };
    std::vector<std::string> done;
    for (int command = 0; command < 300; command++) {
        int32 left = below(columns);
        int32 top = below(rows);
        int32 right = std::min(columns - 1, left + below(12));
        int32 bottom = std::min(rows - 1, top + below(12));
        switch (below(24)) {
        case 0:
            done.push_back("toggles");
            for (int32 n = 1 + below(4); n > 0; n--)
                Toggle(below(columns), below(rows));
            break;
        case 1:
            if (below(4) == 0) {
                done.push_back("random");
                Send(MessageCode::kRandom);
            }
            break;
        case 2:
            done.push_back("copy and paste");
            Select(left, top, right, bottom);
            Send(B_COPY);
            Select(below(columns), below(rows), below(columns), below(rows));
            Send(B_PASTE);
            break;
        case 3:
            done.push_back("cut");
            Select(left, top, right, bottom);
            Send(B_CUT);
            break;
        case 4:
            done.push_back("pattern text");
            fApplication.Display().SetClipboardText("x = 3, y = 3\nbo$2bo$3o!");
            Select(left, top, left, top);
            Send(MessageCode::kPastePatternText);
            break;
        case 5:
        case 6:
            // Several steps back or forth reach fields that differ from the current
            // one by more than the last generation.
            done.push_back("undo");
            for (int32 n = 1 + below(3); n > 0; n--)
                Send(MessageCode::kUndo);
            break;
        case 7:
            done.push_back("redo");
            for (int32 n = 1 + below(3); n > 0; n--)
                Send(MessageCode::kRedo);
            break;
        case 8:
            done.push_back("new");
            ASSERT_EQ(BMessenger(fField).SendMessage(MessageCode::kNew), B_OK);
            ASSERT_TRUE(fAlerts.Answer(1));
            ASSERT_TRUE(fDriver->WaitForIdle());
            break;
        default: {
            Bytes before = Field();
            Send(MessageCode::kStep);
            ASSERT_TRUE(WaitForRunEnd());
            ASSERT_EQ(Field(), ModelStep(before, columns, rows))
                << "generation after " << (done.empty() ? "the start" : done.back()) << ", command "
                << command;
            done.push_back("generation");
            break;
        }
        }
    }
}

} // namespace
