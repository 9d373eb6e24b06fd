#pragma once

#include <Messenger.h>
#include <OS.h>
#include <SupportDefs.h>

#include <atomic>
#include <memory>
#include <string>

class BWindow;

// Watches a read of a pattern file from the thread that does it. Once the read has
// taken longer than its delay, it shows a TReadProgressWindow, keeps its figure up to
// date and lets the owner window show what it draws meanwhile; Continue answers false
// from the moment the user cancelled. Without an owner window, or an application to
// show a window in, the read simply goes on.
class TReadProgress {
public:
    // owner is the window whose thread reads (locked by it); title names the file.
    TReadProgress(BWindow* owner, const char* title, bigtime_t delay);
    ~TReadProgress();
    TReadProgress(const TReadProgress&) = delete;
    TReadProgress& operator=(const TReadProgress&) = delete;

    // Called between the pieces of the read; false to stop.
    bool Continue(off_t done, off_t total);
    // Takes the window away, as before an alert; the read cannot be cancelled after it.
    void Close();

private:
    void Show();

    BWindow* fOwner;
    std::string fTitle;
    bigtime_t fStart;
    bigtime_t fDelay;
    bigtime_t fLastUpdate = 0;
    int32 fPercent = -1;
    bool fShown = false;
    bool fClosed = false;
    BMessenger fWindow;
    std::shared_ptr<std::atomic<bool>> fCancelled;
};
