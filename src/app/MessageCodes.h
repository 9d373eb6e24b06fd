#pragma once

#include <SupportDefs.h>

// Every message code Quelvo's windows, views and dialogs send one another, in one
// place so that a sender and its receiver cannot drift apart. The values are the
// four-character codes the program has always used.
namespace MessageCode {

// The File menu, handled by the field view. kOpenSample carries the sample file's "path".
constexpr uint32 kNew = 'new';
constexpr uint32 kOpen = 'open';
constexpr uint32 kSave = 'save';
constexpr uint32 kSaveAs = 'svas';
constexpr uint32 kOpenSample = 'smpl';
constexpr uint32 kExportRle = 'xrle';
constexpr uint32 kExportPng = 'xpng';
// What the two export panels send, with the "directory" and "name" a save panel gives.
constexpr uint32 kExportRleTo = 'xrlt';
constexpr uint32 kExportPngTo = 'xpnt';

// The Edit menu beyond the system's cut, copy, paste and select all.
constexpr uint32 kPastePatternText = 'pptx';
constexpr uint32 kUndo = 'undo';
constexpr uint32 kRedo = 'redo';

// The Generation menu and the control panel's buttons, handled by the field view.
constexpr uint32 kGoStop = 'gost';
constexpr uint32 kStep = 'step';
constexpr uint32 kEnbloc = 'bloc';
// Turns Stop When Settled on or off; the window keeps its menu item's mark.
constexpr uint32 kStopWhenSettled = 'stst';

// The Tools menu: the settings dialog, the window fitted to the field, a random field.
constexpr uint32 kSettings = 'eset';
constexpr uint32 kResizeToFit = 'rsiz';
constexpr uint32 kRandom = 'rndm';

// Handled by the window, which applies the new block size as the settings dialog does.
// A zoom may carry kZoomAnchor, a BPoint in the field view's coordinates whose cell
// stays in place (Ctrl+wheel sends the pointer's); without it the middle one does.
constexpr uint32 kZoomIn = 'zmin';
constexpr uint32 kZoomOut = 'zmot';
constexpr const char* kZoomAnchor = "anchor";

// The help document, from the Help menu and the settings dialog.
constexpr uint32 kHelp = 'help';

// The window to the field view: the maps are freed before the field's size changes
// and made again after it, and the field is redrawn.
constexpr uint32 kDestroyMaps = 'dmar';
constexpr uint32 kCreateMaps = 'cmar';
constexpr uint32 kRedrawMap = 'rdmp';
// The field view to the window: the menus' enabled states follow the run's.
constexpr uint32 kMenuBarState = 'cmnb';
// To the control panel: take the colours of the settings, and its buttons off or on
// for a run.
constexpr uint32 kControlColours = 'cvcl';
constexpr uint32 kDisableControls = 'dctl';
constexpr uint32 kEnableControls = 'ectl';

// The settings dialog's own buttons and colour wells.
constexpr uint32 kSettingOk = 'ok';
constexpr uint32 kSettingCancel = 'cncl';
constexpr uint32 kColorChanged = 'colc';
constexpr uint32 kPanelColor = 'pnlc';
constexpr uint32 kLifeColor = 'lifc';
constexpr uint32 kEmptyColor = 'eptc';

// The progress window of a long read: how far it has come (its "percent", an int32
// from 0 to 100), and its Cancel button.
constexpr uint32 kReadProgress = 'rdpg';
constexpr uint32 kReadCancel = 'rdcn';

// The View menu, handled by the window: the zoom fitted to the live cells or to the
// selection, and the grid between cells shown or hidden.
constexpr uint32 kFitPattern = 'fitp';
constexpr uint32 kFitSelection = 'fits';
constexpr uint32 kShowGrid = 'grid';
// The Selection submenu of the Pattern menu, and Pattern Info, handled by the field view.
constexpr uint32 kSelClear = 'sclr';
constexpr uint32 kSelClearOutside = 'sclo';
constexpr uint32 kSelFlipHorizontally = 'sflh';
constexpr uint32 kSelFlipVertically = 'sflv';
constexpr uint32 kSelRotateClockwise = 'srcw';
constexpr uint32 kSelRotateAnticlockwise = 'srcc';
constexpr uint32 kSelRandomFill = 'srnd';
constexpr uint32 kPatternInfo = 'pinf';
// The Random Fill dialog's own buttons.
constexpr uint32 kDensityOk = 'dnok';
constexpr uint32 kDensityCancel = 'dncn';
// The step of runs and the jump to a generation, from the View menu to the field view.
constexpr uint32 kFaster = 'fstr';
constexpr uint32 kSlower = 'slwr';
constexpr uint32 kJump = 'jump';
// The field view to itself: compute the next slice of a fast run or a jump.
constexpr uint32 kRunSlice = 'rslc';
// The Jump dialog's own buttons.
constexpr uint32 kJumpGo = 'jmpg';
constexpr uint32 kJumpCancel = 'jmpc';
// Pattern > Rule..., handled by the window, which asks for the rule in a dialog; the
// dialog's preset buttons (with the preset's "index", an int32), OK and Cancel.
constexpr uint32 kRule = 'rule';
constexpr uint32 kRulePreset = 'rlps';
constexpr uint32 kRuleOk = 'rlok';
constexpr uint32 kRuleCancel = 'rlcn';

} // namespace MessageCode
