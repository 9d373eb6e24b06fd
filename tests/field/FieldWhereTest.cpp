/*
 * Checks the texts that tell the user where they are, reading the control panel's lines and the
 * Pattern Info alert from a shown window. Pointer moves and opened files go in through the window
 * driver and messages, and each resulting text is then read back. Panel lines are read under the
 * window's lock, while the alert is answered first and its text compared without the caption.
 */
#include "FieldCells.h"
#include "FieldWindow.h"

#include <ExtraMsg.h>
#include <MessageCodes.h>

#include <AppDefs.h>
#include <Entry.h>

#include <string>

namespace {

// Where the user is: the cell under the pointer and the file on the control panel, and
// what Pattern Info says of the pattern.
class FieldWhereTest : public FieldWindowTest {
protected:
    std::string Line(int32 line)
    {
        std::string text;
        Locked([&] { text = fCtrl->StatsText(line); });
        return text;
    }

    // The message is posted without waiting for idle, since the alert must be answered before the
    // window can be waited on. A text lacking the caption comes back marked, so the caller's
    // comparison fails and shows what was there.
    std::string Info()
    {
        BMessenger(fField).SendMessage(MessageCode::kPatternInfo);
        AlertDriver::Seen seen;
        EXPECT_TRUE(fAlerts.Answer(0, &seen));
        EXPECT_TRUE(fDriver->WaitForIdle());
        EXPECT_EQ(seen.buttons, (std::vector<std::string> { "text15" }));
        std::string caption = AlertCaption();
        return seen.text.substr(0, caption.size()) == caption ? seen.text.substr(caption.size())
                                                              : "no caption: " + seen.text;
    }

    // The 0 means that no button is held, so this is plain pointing and not a drag.
    bool Move(BPoint where) { return fDriver->MouseMoved(where, 0) && fDriver->WaitForIdle(); }
};

TEST_F(FieldWhereTest, TheCellUnderThePointerShowsWhileItIsOverTheField)
{
    Show();
    EXPECT_EQ(Line(TCtrlView::kPointerCell), "");
    ASSERT_TRUE(Move(CellCentre(3, 4)));
    EXPECT_EQ(Line(TCtrlView::kPointerCell), "(3, 4)");
    ASSERT_TRUE(Move(CellCentre(19, 0)));
    EXPECT_EQ(Line(TCtrlView::kPointerCell), "(19, 0)");
    // The view reaches a few pixels beyond the field's last column.
    ASSERT_TRUE(Move(InWindow(BPoint(20 * 10 + 2, 15))));
    // With cells 10 pixels wide, x = 202 falls in column 20, one past the last column, 19.
    EXPECT_EQ(Line(TCtrlView::kPointerCell), "");
    ASSERT_TRUE(Move(CellCentre(0, 19)));
    EXPECT_EQ(Line(TCtrlView::kPointerCell), "(0, 19)");
    // Over the control panel: the pointer has left the field.
    ASSERT_TRUE(Move(BPoint(50, 150)));
    EXPECT_EQ(Line(TCtrlView::kPointerCell), "");
    // The population line still has text, so leaving the field empties the pointer's line and not
    // the whole panel.
    EXPECT_FALSE(Line(TCtrlView::kPopulation).empty());

    // Onto the scroll bar of a field wider than the view: the pixel there would be a
    // cell, but the pointer is no longer over the field.
    Locked([&] {
        gxCustomSet->XBlocks = 40;
        fField->CreateMapArray();
        fField->RedrawMap();
    });
    ASSERT_TRUE(Move(CellCentre(5, 5)));
    EXPECT_EQ(Line(TCtrlView::kPointerCell), "(5, 5)");
    ASSERT_TRUE(Move(InWindow(BPoint(212, 50))));
    // Pixel (212, 50) would be cell (21, 5), which exists in a field of 40 columns, so a check
    // against the field's size alone would wrongly name it.
    EXPECT_EQ(Line(TCtrlView::kPointerCell), "");
}

TEST_F(FieldWhereTest, TheFileLastOpenedOrSavedIsNamedAndALongNameCutShort)
{
    Show();
    EXPECT_EQ(Line(TCtrlView::kFileName), "");
    Open("glider.rle", "x = 3, y = 3\nbo$2bo$3o!\n");
    EXPECT_EQ(Line(TCtrlView::kFileName), "glider.rle");
    Open("a.qvf", "QVMD$1\n2\n2\n10\n01\n");
    EXPECT_EQ(Line(TCtrlView::kFileName), "a.qvf");

    std::string longName = "a-very-long-pattern-name-\xE6\x97\xA5\xE6\x9C\xAC-of-many-words.rle";
    Open(longName, "x = 1, y = 1\no!\n");
    std::string shown = Line(TCtrlView::kFileName);
    const std::string ellipsis = "\xE2\x80\xA6";
    // Guards the subtractions below: sizes are unsigned, so a text shorter than the three-byte
    // ellipsis would wrap round. It also demands that some of the name is left.
    ASSERT_GT(shown.size(), ellipsis.size());
    EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis);
    EXPECT_EQ(longName.substr(0, shown.size() - ellipsis.size()),
        shown.substr(0, shown.size() - ellipsis.size()));
    Locked([&] {
        BRect frame = fCtrl->StatsFrame(TCtrlView::kFileName);
        // The limit is the drawn width in pixels, not a number of characters, so the test measures
        // the text with the panel's own font.
        EXPECT_LE(fCtrl->StringWidth(shown.c_str()), frame.Width());
    });
}

TEST_F(FieldWhereTest, PatternInfoShowsTheNameAndCommentsTheFileGave)
{
    const std::string file = TExtraMsg::kEnglish[XM::InfoFile];
    const std::string name = TExtraMsg::kEnglish[XM::InfoName];
    Show();
    EXPECT_EQ(Info(), TExtraMsg::kEnglish[XM::InfoNoFile]);

    Open("glider.rle",
        "#N Glider\n#C The smallest spaceship.\n#c Found in 1969.\nx = 3, y = 3\nbo$2bo$3o!\n");
    // Only the name line gets a label; both kinds of comment line follow it unlabelled, in the
    // order of the file.
    EXPECT_EQ(
        Info(), file + " glider.rle\n" + name + " Glider\nThe smallest spaceship.\nFound in 1969.");

    Open("acorn.lif", "#Life 1.05\n#D Acorn\n#D A methuselah.\n#P 0 0\n.*\n");
    EXPECT_EQ(Info(), file + " acorn.lif\nAcorn\nA methuselah.");

    Open("plain.qvf", "QVMD$1\n2\n2\n10\n01\n");
    EXPECT_EQ(Info(), file + " plain.qvf\n" + TExtraMsg::kEnglish[XM::InfoNone]);

    // A file with more comment lines than are kept says so.
    std::string many;
    // The lines are numbered from 0 to kMaxLines, one more than are kept, so the last one kept is
    // kMaxLines - 1.
    for (size_t i = 0; i < TPatternInfo::kMaxLines + 1; i++)
        many += "#C " + std::to_string(i) + "\n";
    Open("many.rle", many + "x = 1, y = 1\no!\n");
    std::string text = Info();
    std::string more = TExtraMsg::kEnglish[XM::InfoMore];
    ASSERT_GE(text.size(), more.size());
    EXPECT_EQ(text.substr(text.size() - more.size()), more);
    // The newlines on both sides make the number match a whole line, so that 1 is not found inside
    // 11.
    EXPECT_NE(
        text.find("\n" + std::to_string(TPatternInfo::kMaxLines - 1) + "\n"), std::string::npos);
    EXPECT_EQ(text.find("\n" + std::to_string(TPatternInfo::kMaxLines) + "\n"), std::string::npos);
}

} // namespace
