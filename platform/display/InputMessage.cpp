/*
 * Builds the messages a backend hands to a window's client from plain values such as points,
 * button states and paths. Each builder picks a message code, fills in named fields and passes
 * ownership to the caller; delivery happens elsewhere. No state is kept between calls, so their
 * order does not matter. Drop is the one builder that can answer nullptr, and it relies on
 * RefForPath to turn each path into a folder and a name.
 */
#include "InputMessage.h"

#include <AppDefs.h>
#include <Display.h>
#include <EntryRef.h>

#include <unistd.h>

#include <climits>

namespace {

std::unique_ptr<BMessage> WithTwoFloats(
    uint32 what, const char* firstName, float first, const char* secondName, float second)
{
    auto message = std::make_unique<BMessage>(what);
    message->AddFloat(firstName, first);
    message->AddFloat(secondName, second);
    return message;
}

} // namespace

std::unique_ptr<BMessage> InputMessage::Mouse(
    uint32 what, BPoint where, int32 buttons, int32 modifiers, int32 clicks)
{
    auto message = std::make_unique<BMessage>(what);
    message->AddPoint("where", where);
    message->AddInt32("buttons", buttons);
    message->AddInt32("modifiers", modifiers);
    // Moves and releases leave the field out, whatever clicks was passed.
    if (what == B_MOUSE_DOWN)
        message->AddInt32("clicks", clicks);
    return message;
}

std::unique_ptr<BMessage> InputMessage::Wheel(float deltaX, float deltaY, int32 modifiers)
{
    auto message = WithTwoFloats(
        B_MOUSE_WHEEL_CHANGED, "be:wheel_delta_x", deltaX, "be:wheel_delta_y", deltaY);
    message->AddInt32("modifiers", modifiers);
    return message;
}

std::unique_ptr<BMessage> InputMessage::Key(const char* bytes, int32 key, int32 modifiers)
{
    auto message = std::make_unique<BMessage>(B_KEY_DOWN);
    // A null pointer is sent as empty text, so "bytes" is present either way.
    message->AddString("bytes", bytes != nullptr ? bytes : "");
    message->AddInt32("key", key);
    message->AddInt32("modifiers", modifiers);
    return message;
}

std::unique_ptr<BMessage> InputMessage::Resized(float width, float height)
{
    return WithTwoFloats(B_WINDOW_RESIZED, "width", width, "height", height);
}

std::unique_ptr<BMessage> InputMessage::Moved(BPoint leftTop)
{
    auto message = std::make_unique<BMessage>(DISPLAY_WINDOW_MOVED);
    message->AddPoint("where", leftTop);
    return message;
}

std::unique_ptr<BMessage> InputMessage::Activated(bool active)
{
    auto message = std::make_unique<BMessage>(B_WINDOW_ACTIVATED);
    message->AddBool("active", active);
    return message;
}

std::unique_ptr<BMessage> InputMessage::CloseRequested()
{
    return std::make_unique<BMessage>(B_QUIT_REQUESTED);
}

std::unique_ptr<BMessage> InputMessage::Drop(const std::vector<std::string>& paths, BPoint where)
{
    auto message = std::make_unique<BMessage>(B_SIMPLE_DATA);
    bool any = false;
    for (const std::string& path : paths) {
        entry_ref ref;
        // An unusable path is skipped without spoiling the others; any stays false only if none
        // could be split.
        if (RefForPath(path, &ref)) {
            message->AddRef("refs", &ref);
            any = true;
        }
    }
    if (!any)
        return nullptr;
    message->AddPoint("_drop_point_", where);
    return message;
}

// Works on the text of the path and does not check that the file exists. ref is left untouched on
// failure.
bool InputMessage::RefForPath(const std::string& path, entry_ref* ref)
{
    std::string absolute = path;
    // An empty path must not be joined to the current folder: "/tmp" + "/" would be trimmed to
    // "/tmp" and wrongly name that folder.
    if (!absolute.empty() && absolute[0] != '/') {
        char folder[PATH_MAX];
        if (getcwd(folder, sizeof(folder)) == nullptr)
            return false;
        absolute = std::string(folder) + "/" + absolute;
    }
    // A lone "/" is kept and then refused below, since nothing follows its slash.
    while (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    size_t slash = absolute.rfind('/');
    if (slash == std::string::npos || slash + 1 >= absolute.size())
        return false;
    // "/tmp/a/" gives "/tmp" and "a". In "/a" the slash is at 0, where substr would give an empty
    // folder, hence "/".
    std::string folder = slash == 0 ? "/" : absolute.substr(0, slash);
    *ref = entry_ref(folder.c_str(), absolute.c_str() + slash + 1);
    return true;
}
