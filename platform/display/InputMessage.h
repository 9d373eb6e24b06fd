#pragma once

// The input messages every backend hands to a window's DisplayClient, built in
// one place so that the headless backend that tests drive and the SDL backend
// that users drive cannot drift apart in what they send.

#include <Message.h>

#include <memory>
#include <string>
#include <vector>

struct entry_ref;

class InputMessage {
public:
    // B_MOUSE_DOWN, B_MOUSE_MOVED or B_MOUSE_UP; buttons is the state after the
    // change, so a B_MOUSE_UP of the last button carries 0.
    static std::unique_ptr<BMessage> Mouse(
        uint32 what, BPoint where, int32 buttons, int32 modifiers, int32 clicks = 1);
    // Positive deltas scroll towards the end of the document (down, right). The
    // modifiers held while the wheel turned let a view zoom or scroll sideways.
    static std::unique_ptr<BMessage> Wheel(float deltaX, float deltaY, int32 modifiers = 0);
    static std::unique_ptr<BMessage> Key(const char* bytes, int32 key, int32 modifiers);
    // width and height in the inclusive form of frames: pixels - 1.
    static std::unique_ptr<BMessage> Resized(float width, float height);
    // DISPLAY_WINDOW_MOVED: the content area's new left-top, in screen coordinates.
    static std::unique_ptr<BMessage> Moved(BPoint leftTop);
    static std::unique_ptr<BMessage> Activated(bool active);
    static std::unique_ptr<BMessage> CloseRequested();
    // One "refs" entry per usable path (see RefForPath) and "_drop_point_" in
    // window coordinates; nullptr when no path is usable, since a drop of nothing
    // is not worth a message.
    static std::unique_ptr<BMessage> Drop(const std::vector<std::string>& paths, BPoint where);

    // Splits an absolute path into folder and name; a relative path is taken from
    // the current folder. Trailing slashes are dropped. False for "" and "/",
    // which name no entry inside a folder.
    static bool RefForPath(const std::string& path, entry_ref* ref);
};
