#pragma once

// A shown window with a menu bar over a coloured panel, a window that notes
// when its MenusBeginning runs and what messages reach it, and helpers that
// find where titles and items stand, for clicking on them. Open menus stand in
// pop-ups of their own, so what the user sees and clicks at a point is read
// and sent through the screen: the frontmost display window there.

#include "ControlWindow.h"

#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>

#include <OS.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

class MenuWindow : public RecordingWindow {
public:
    explicit MenuWindow(BRect frame)
        : RecordingWindow(frame, "menus")
    {
    }

    void MenusBeginning() override
    {
        fBeginnings++;
        if (fOnBeginning)
            fOnBeginning();
    }

    std::function<void()> fOnBeginning;
    int32 fBeginnings = 0;
};

class MenuWindowTest : public PanelWindowTest<MenuWindow> {
protected:
    static constexpr display_pixel kPanel = 0xC83C28;

    explicit MenuWindowTest(BRect frame = BRect(100, 100, 499, 399))
        : PanelWindowTest(frame, make_color(200, 60, 40))
    {
        fBar = new BMenuBar(BRect(0, 0, 0, 0), "MenuBar");
        fWindow->AddChild(fBar);
    }

    // An item whose message, of the given code, goes to the recorder.
    BMenuItem* Item(const char* label, uint32 what, char shortcut = 0, bool toRecorder = true)
    {
        auto* item = new BMenuItem(label, new BMessage(what), shortcut);
        if (toRecorder)
            item->SetTarget(&fRecorder);
        return item;
    }

    bool Hidden(BMenu* menu)
    {
        bool hidden = false;
        Locked([&] { hidden = menu->IsHidden(); });
        return hidden;
    }

    // Where an item stands, in window coordinates; its menu must be open
    // (or be the bar).
    BRect ItemFrame(BMenuItem* item)
    {
        BRect frame;
        Locked([&] {
            BPoint origin = fWindow->Frame().LeftTop();
            frame = item->Menu()->ConvertToScreen(item->Frame()).OffsetByCopy(-origin.x, -origin.y);
        });
        return frame;
    }

    BPoint Centre(BMenuItem* item)
    {
        BRect frame = ItemFrame(item);
        return BPoint(
            std::floor((frame.left + frame.right) / 2), std::floor((frame.top + frame.bottom) / 2));
    }

    void Click(BMenuItem* item) { ClickScreen(Centre(item)); }

    // The display window the screen shows at a point given in the window's
    // coordinates, and the point in that display window's coordinates.
    display_window_id OnScreen(BPoint where, BPoint* local)
    {
        BPoint corner;
        Locked([&] { corner = fWindow->Frame().LeftTop(); });
        return fApplication.Display().WindowAt(where + corner, local);
    }

    // As a desktop moves the pointer: when it passes from one display window
    // to another, the one it leaves hears of it first (a move to (-1, -1), as
    // SDL reports a pointer gone), then the one it enters gets the input.
    display_window_id PointerTo(BPoint where, BPoint* local)
    {
        display_window_id id = OnScreen(where, local);
        if (fPointerWindow != 0 && fPointerWindow != id)
            fApplication.Display().InjectMouseMoved(fPointerWindow, BPoint(-1, -1), 0);
        fPointerWindow = id;
        fPointer = where;
        return id;
    }

    display_pixel ScreenPixel(BPoint where)
    {
        BPoint local;
        display_window_id id = OnScreen(where, &local);
        return fApplication.Display().Pixel(id, local.x, local.y);
    }
    display_pixel ScreenPixel(float x, float y) { return ScreenPixel(BPoint(x, y)); }

    void ClickScreen(BPoint where)
    {
        BPoint local;
        display_window_id id = PointerTo(where, &local);
        ASSERT_TRUE(fApplication.Display().InjectMouseDown(id, local, B_PRIMARY_MOUSE_BUTTON));
        ASSERT_TRUE(fApplication.Display().InjectMouseUp(id, local, 0));
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    void MoveOnScreen(BPoint where)
    {
        BPoint local;
        display_window_id id = PointerTo(where, &local);
        ASSERT_TRUE(fApplication.Display().InjectMouseMoved(id, local, 0));
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    // Moves the pointer from where it is to the point (window coordinates) a
    // pixel or two at a time, as a hand does, along a straight line; each
    // step is handled before the next. check runs after every step.
    void WalkOnScreen(BPoint to, const std::function<void()>& check = {})
    {
        BPoint from = fPointer;
        float distance = std::max(std::fabs(to.x - from.x), std::fabs(to.y - from.y));
        int32 steps = std::max(1, static_cast<int32>(std::ceil(distance / 2)));
        for (int32 i = 1; i <= steps; i++) {
            float t = static_cast<float>(i) / steps;
            MoveOnScreen(BPoint(std::round(from.x + (to.x - from.x) * t),
                std::round(from.y + (to.y - from.y) * t)));
            if (check)
                check();
            if (HasFatalFailure())
                return;
        }
    }

    // Waits until the condition, tested with the window locked, holds; false
    // after a generous while.
    bool WaitUntil(const std::function<bool()>& condition)
    {
        for (int32 i = 0; i < 500; i++) {
            bool holds = false;
            Locked([&] { holds = condition(); });
            if (holds)
                return true;
            snooze(10000);
        }
        return false;
    }

    BPoint fPointer;

    void Type(char key, int32 modifiers = 0)
    {
        const char bytes[] = { key, 0 };
        ASSERT_TRUE(fDriver->Key(bytes, modifiers));
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    // The codes that reached the recorder and the window, in order.
    std::vector<uint32> Sent()
    {
        EXPECT_TRUE(fDriver->WaitForIdle());
        std::vector<uint32> codes;
        Locked([&] {
            for (const BMessage& message : fRecorder.fMessages)
                codes.push_back(message.what);
            for (const BMessage& message : fWindow->fMessages)
                codes.push_back(message.what);
            fRecorder.fMessages.clear();
            fWindow->fMessages.clear();
        });
        return codes;
    }

    BMenuBar* fBar;
    display_window_id fPointerWindow = 0;
};
