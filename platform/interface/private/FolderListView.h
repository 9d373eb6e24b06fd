#pragma once

// The list of a file panel: one row per entry of the folder shown, each with a
// small folder or document picture, and a row ".." above them that leads to the
// parent folder. A click selects a row, a double click opens it; Up, Down,
// Home, End, Page Up and Page Down move the selection. Typing selects the first
// name that begins with the characters typed so far, ignoring the case of ASCII
// letters; after a pause the next character starts a new name. The view tells
// its window with kSelectionChanged and kRowOpened; it keeps its vertical scroll
// bar's range up to date and the selected row in sight, and shows a focus ring
// while it takes the keyboard.

#include <FolderListing.h>
#include <OS.h>
#include <View.h>

#include <string>
#include <vector>

class FolderListView : public BView {
public:
    enum : uint32 {
        kSelectionChanged = 'Qfls',
        kRowOpened = 'Qflo',
    };

    explicit FolderListView(BRect frame);

    // How long after a typed character the next one still extends the name.
    static constexpr bigtime_t kTypeAheadPause = 1000000;

    // Replaces the rows; withParent adds the ".." row first. Nothing is
    // selected, and typing starts a new name.
    void SetEntries(std::vector<FolderEntry> entries, bool withParent);
    int32 CountRows() const { return static_cast<int32>(fRows.size()); }
    const FolderEntry& RowAt(int32 index) const { return fRows[index]; }
    bool IsParentRow(int32 index) const { return fWithParent && index == 0; }
    // The row of that name, or -1.
    int32 IndexOf(const std::string& name) const;
    int32 Selection() const { return fSelection; }
    void Select(int32 index);
    // A pause of 0 makes every typed character start a new name.
    void SetTypeAheadPause(bigtime_t pause) { fTypeAheadPause = pause; }
    // The row's rectangle in the view's own coordinates.
    BRect RowFrame(int32 index) const;
    float RowHeight() const;

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void FrameResized(float width, float height) override;
    void AttachedToWindow() override;
    void TargetedByScrollView(BScrollView* scrollView) override;
    void MakeFocus(bool focus = true) override;

private:
    int32 RowAt(BPoint where) const;
    void DrawRow(int32 index);
    void DrawFolderIcon(BRect rect);
    void DrawDocumentIcon(BRect rect);
    void UpdateScrollBar();
    void ScrollToSelection();
    void ScrollToRow(float top);
    void TypeAhead(const char* bytes, int32 numBytes);
    static bool BeginsWith(const std::string& name, const std::string& typed);
    void Notify(uint32 what);

    std::vector<FolderEntry> fRows;
    bool fWithParent = false;
    int32 fSelection = -1;
    std::string fTyped;
    bigtime_t fLastTyped = 0;
    bigtime_t fTypeAheadPause = kTypeAheadPause;
};
