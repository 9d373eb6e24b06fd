#pragma once

#include <Common.h>

// Bounds for what the settings file may hold. The file is text anyone can edit, and its
// values size the cell maps, the window and the pulse, so each is brought within the
// program's limits before anything uses it.
class TSettingLimits {
public:
    static constexpr int32 kMinBlocks = 1;
    static constexpr int32 kMaxBlocks = 10000;
    static constexpr int32 kMinBlockSize = 1;
    static constexpr int32 kMaxBlockSize = 999;
    static constexpr int32 kMinInterval = 50;
    static constexpr int32 kMaxInterval = 99999;
    // Beyond this a window's back buffer would not be a sane allocation.
    static constexpr float kMaxFrameSide = 16384;

    // Clamps the sizes and the interval, makes an unknown language English, and a rule
    // text that names no rule the program runs Conway's; a rule's text is made canonical.
    static void Apply(TCustomSet* settings);
    // A frame with no area, too large to be a window, or lying wholly off the screen
    // becomes the default frame. An invalid screen skips the last test.
    static void Apply(TExitState* state, BRect screen);
    static int32 Clamp(int32 value, int32 low, int32 high);
};
