#pragma once

// Constants shared by views and windows: how a view follows its parent's size,
// what a view asks of its window, and the kinds of windows there are.

#include <SupportDefs.h>

// Resizing modes. The low four bits say how a view follows its parent's width, the
// next four how it follows the height. A view that follows the left side keeps its
// distance to the parent's left edge; one that follows both sides stretches.
enum : uint32 {
    B_FOLLOW_NONE = 0,
    B_FOLLOW_LEFT = 0x01,
    B_FOLLOW_RIGHT = 0x02,
    B_FOLLOW_LEFT_RIGHT = 0x03,
    B_FOLLOW_H_CENTER = 0x04,
    B_FOLLOW_TOP = 0x10,
    B_FOLLOW_BOTTOM = 0x20,
    B_FOLLOW_TOP_BOTTOM = 0x30,
    B_FOLLOW_V_CENTER = 0x40,
    B_FOLLOW_ALL_SIDES = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM,
    B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES,
};

// View flags.
enum : uint32 {
    B_WILL_DRAW = 1u << 0, // Draw is called when the view needs drawing
    B_PULSE_NEEDED = 1u << 1, // Pulse is called at the window's pulse rate
    B_FRAME_EVENTS = 1u << 2, // FrameResized is called when the size changes
    B_NAVIGABLE = 1u << 3, // Tab moves the keyboard focus to the view
};

// What SetMouseEventMask asks for: every pointer event until the buttons are
// released, wherever the pointer goes.
enum : uint32 {
    B_POINTER_EVENTS = 1u << 0,
};

// The transit argument of MouseMoved.
enum : uint32 {
    B_ENTERED_VIEW = 0,
    B_INSIDE_VIEW,
    B_EXITED_VIEW,
    B_OUTSIDE_VIEW,
};

enum window_type {
    B_UNTYPED_WINDOW,
    B_TITLED_WINDOW,
    B_DOCUMENT_WINDOW,
    B_MODAL_WINDOW,
    B_FLOATING_WINDOW,
    B_BORDERED_WINDOW,
};

enum window_look {
    B_TITLED_WINDOW_LOOK,
    B_DOCUMENT_WINDOW_LOOK,
    B_MODAL_WINDOW_LOOK,
    B_FLOATING_WINDOW_LOOK,
    B_BORDERED_WINDOW_LOOK,
    B_NO_BORDER_WINDOW_LOOK,
};

// A modal window of the application's feel stays in front of the application's
// other windows and takes their mouse and keyboard input while it is shown.
enum window_feel {
    B_NORMAL_WINDOW_FEEL,
    B_MODAL_APP_WINDOW_FEEL,
    B_FLOATING_APP_WINDOW_FEEL,
};

// Window flags.
enum : uint32 {
    B_NOT_MOVABLE = 1u << 0,
    B_NOT_CLOSABLE = 1u << 1,
    B_NOT_ZOOMABLE = 1u << 2,
    B_NOT_MINIMIZABLE = 1u << 3,
    B_NOT_H_RESIZABLE = 1u << 4,
    B_NOT_V_RESIZABLE = 1u << 5,
    B_NOT_RESIZABLE = B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE,
    B_AVOID_FOCUS = 1u << 6,
    B_ASYNCHRONOUS_CONTROLS = 1u << 7,
};

#define B_CURRENT_WORKSPACE 0u
#define B_ALL_WORKSPACES 0xffffffffu

enum orientation {
    B_HORIZONTAL,
    B_VERTICAL,
};

enum alignment {
    B_ALIGN_LEFT,
    B_ALIGN_RIGHT,
    B_ALIGN_CENTER,
};

enum border_style {
    B_PLAIN_BORDER,
    B_FANCY_BORDER,
    B_NO_BORDER,
};

struct screen_id {
    int32 id;
    bool operator==(const screen_id& other) const { return id == other.id; }
};

inline constexpr screen_id B_MAIN_SCREEN_ID = { 0 };
