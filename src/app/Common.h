#pragma once

#include <Entry.h>
#include <GraphicsDefs.h>
#include <Rect.h>
#include <SupportDefs.h>

// The user's settings. A plain value record: the settings dialog works on a copy
// and the whole record is copied back when the dialog is confirmed. The field
// names are also the keys of the settings file.
struct TCustomSet {
    int32 Interval = 500; // milliseconds between two generations of a run
    int32 Language = 1; // 0 Japanese, 1 English
    int32 XBlockSize = 10;
    int32 YBlockSize = 10;
    int32 XBlocks = 20;
    int32 YBlocks = 20;
    rgb_color CtrlViewColor = { 255, 255, 204, 0 };
    rgb_color EmptyColor = { 204, 204, 255, 0 };
    rgb_color LifeColor = { 255, 153, 153, 0 };
};

// What the program remembers between runs besides the settings.
struct TExitState {
    BRect WindowFrame = BRect(100, 100, 500, 400);
    char OPanelPath[B_PATH_NAME_LENGTH] = {};
    char SPanelPath[B_PATH_NAME_LENGTH] = {};
};

// Run-time state that is never stored.
struct TAppPrivacy {
    bool GeneShifting = false;
    bool Untitled = true;
    BEntry DataEntry;
    // Selected cells, corners inclusive; never empty, so it starts on cell (0, 0).
    BRect SelRect = BRect(0, 0, 0, 0);
};

// The three records exist once, on the heap; main creates and deletes them.
extern TCustomSet* gxCustomSet;
extern TExitState* gxExitState;
extern TAppPrivacy* gxAppPrivacy;

void Swap(float& a, float& b);
// Converts at most the first len characters of text as strtol does in base 10;
// a number beyond the range of int gives the nearest limit.
int StrToInt(const char* text, int len);
float Max(float a, float b);
