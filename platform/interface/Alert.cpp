/*
 * Builds a modal alert, sizes it around its wrapped text and buttons, and blocks the caller of
 * Go() until there is an answer. A button's message reaches MessageReceived, which checks the
 * index and calls Press; that stores the index in the shared Answer and quits the window. Go()
 * waits on the same Answer from another thread, so the result outlives the alert. Live alerts are
 * also listed in sAlerts under a lock, from the end of construction to destruction.
 */
#include "Alert.h"

#include "AlertView.h"
#include "Button.h"
#include "LineWrapper.h"
#include "Screen.h"
#include "WindowOwners.h"

#include <AppDefs.h>
#include <Message.h>
#include <OS.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

// Sent by each button of an alert, with its index as the int32 "which".
constexpr uint32 kButtonPressed = 'Qalb';

constexpr float kMargin = 12;
constexpr float kUsualWidth = 340;
constexpr float kUsualButtonWidth = 70;
constexpr float kButtonGap = 8;
constexpr float kOffsetGap = 30;
constexpr float kButtonRowGap = 16;
constexpr float kWidthStep = 100;
// How often a window waiting in Go() follows its frame and shows what it has
// drawn meanwhile.
constexpr auto kUpdatePeriod = std::chrono::milliseconds(20);

std::mutex sAlertsLock;
// The pointer is only a key for removal and is never followed; other threads get the messenger.
std::vector<std::pair<const BAlert*, BMessenger>> sAlerts;

} // namespace

// Where Go() waits for the answer. It is shared with the alert, which may be
// gone by the time the waiting thread wakes up.
class BAlert::Answer {
public:
    // The first answer wins. After a press the destructor's -1 comes too late and is ignored, so
    // Go() still returns the button's index.
    void Set(int32 index)
    {
        {
            std::lock_guard guard(fLock);
            if (fSet)
                return;
            fIndex = index;
            fSet = true;
        }
        fChanged.notify_all();
    }

    int32 Wait(BWindow* caller)
    {
        std::unique_lock lock(fLock);
        while (!fSet) {
            // A thread without a window has nothing to redraw, so it sleeps until Set() wakes it;
            // the loop covers spurious wake-ups.
            if (caller == nullptr) {
                fChanged.wait(lock);
                continue;
            }
            if (fChanged.wait_for(lock, kUpdatePeriod, [this] { return fSet; }))
                break;
            // The lock is dropped while the caller draws, so that Set() is not held up by a slow
            // redraw. The loop then tests fSet again, since the answer may have come meanwhile.
            lock.unlock();
            caller->HandleUpdatesWhileWaiting();
            lock.lock();
        }
        return fIndex;
    }

private:
    std::mutex fLock;
    std::condition_variable fChanged;
    bool fSet = false;
    int32 fIndex = -1;
};

// The height of 100 is a placeholder, as Build() works out the real size. The alert is listed only
// after Build(), so Alerts() does not hand out one that still lacks its buttons.
BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
    const char* button2, button_width width, button_spacing spacing, alert_type type)
    : BWindow(BRect(0, 0, kUsualWidth, 100), title, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
        B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE)
    , fText(text != nullptr ? text : "")
    , fType(type)
    , fAnswer(std::make_shared<Answer>())
{
    const char* labels[kMaxButtons] = { button0, button1, button2 };
    Build(labels, width, spacing);
    std::lock_guard guard(sAlertsLock);
    sAlerts.emplace_back(this, BMessenger(this));
}

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
    const char* button2, button_width width, alert_type type)
    : BAlert(title, text, button0, button1, button2, width, B_EVEN_SPACING, type)
{
}

BAlert::~BAlert()
{
    // Releases a thread still waiting in Go() when the alert goes away without a button having
    // been pressed.
    fAnswer->Set(-1);
    std::lock_guard guard(sAlertsLock);
    std::erase_if(sAlerts, [this](const auto& entry) { return entry.first == this; });
}

// Returns a copy, so callers can send messages without holding the lock; an alert may be gone by
// the time its messenger is used.
std::vector<BMessenger> BAlert::Alerts()
{
    std::lock_guard guard(sAlertsLock);
    std::vector<BMessenger> alerts;
    for (const auto& entry : sAlerts)
        alerts.push_back(entry.second);
    return alerts;
}

// The buttons stop at the first missing label; an alert without any gets one,
// since otherwise nothing could ever answer it.
void BAlert::Build(
    const char* const labels[kMaxButtons], button_width width, button_spacing spacing)
{
    fView = new AlertView(Bounds(), fType);
    AddChild(fView);
    for (int32 i = 0; i < kMaxButtons && labels[i] != nullptr; i++) {
        auto* message = new BMessage(kButtonPressed);
        message->AddInt32("which", i);
        fButtons.push_back(new BButton(BRect(0, 0, 10, 10), "AlertButton", labels[i], message));
    }
    if (fButtons.empty()) {
        auto* message = new BMessage(kButtonPressed);
        message->AddInt32("which", 0);
        fButtons.push_back(new BButton(BRect(0, 0, 10, 10), "AlertButton", "OK", message));
    }
    for (BButton* button : fButtons)
        fView->AddChild(button);
    fButtons.back()->MakeDefault(true);

    std::vector<float> widths = ButtonWidths(width);
    float buttonHeight = 0;
    fButtons.front()->GetPreferredSize(nullptr, &buttonHeight);
    float textLeft = fType == B_EMPTY_ALERT ? kMargin : kMargin + AlertIcon::kSize + kMargin;
    // Total width of the button row: three buttons of 70 take 2 * 8 + 210 = 226. With offset
    // spacing the first gap grows from 8 to 30, making 248. The fallback button above keeps widths
    // from being empty, so size() - 1 cannot wrap around.
    float row = kButtonGap * (widths.size() - 1);
    for (float buttonWidth : widths)
        row += buttonWidth;
    bool offset = spacing == B_OFFSET_SPACING && widths.size() > 1;
    if (offset)
        row += kOffsetGap - kButtonGap;
    float rowLeftMargin = offset ? textLeft : kMargin;

    // A text too long for the screen's height widens the alert instead.
    BRect screen = BScreen().Frame();
    float windowWidth = std::max(kUsualWidth, rowLeftMargin + row + kMargin);
    std::vector<std::string> lines;
    float textHeight = 0;
    float windowHeight = 0;
    BFont font;
    fView->GetFont(&font);
    while (true) {
        lines = LineWrapper::Wrap(font, fText.c_str(), windowWidth - kMargin - textLeft);
        textHeight = lines.size() * fView->LineHeight();
        float contentHeight = std::max(textHeight, fType == B_EMPTY_ALERT ? 0 : AlertIcon::kSize);
        windowHeight = kMargin + contentHeight + kButtonRowGap + buttonHeight + kMargin;
        // Stops when the height fits or when one more step would come too near the screen's width.
        // On a screen 800 wide the limit is 760, so a very long text goes from 340 to 740 and
        // stays there, even if still too tall.
        if (windowHeight <= screen.Height() - 60 || windowWidth + kWidthStep > screen.Width() - 40)
            break;
        windowWidth += kWidthStep;
    }
    fView->SetText(std::move(lines), BPoint(textLeft, kMargin));

    float buttonTop = windowHeight - kMargin - buttonHeight;
    // The row ends at the right margin. In a window 340 wide, three buttons of 70 start at 340 -
    // 12 - 226 = 102, then 180 and 258, and the last ends at 328. With offset spacing x starts at
    // 80 and skips 70 + 30, so the later two land on 180 and 258 again while the first moves to
    // the text's left edge.
    float x = windowWidth - kMargin - row;
    for (size_t i = 0; i < fButtons.size(); i++) {
        if (offset && i == 0) {
            fButtons[i]->MoveTo(textLeft, buttonTop);
            x += widths[0] + kOffsetGap;
        } else {
            fButtons[i]->MoveTo(x, buttonTop);
            x += widths[i] + kButtonGap;
        }
        fButtons[i]->ResizeTo(widths[i], buttonHeight);
    }
    ResizeTo(windowWidth, windowHeight);
}

// For labels needing 50, 90 and 60, the usual width gives 70, 90 and 70, and the widest gives 90
// three times; otherwise each button keeps what it needs. Build() relies on one width per button,
// in the same order.
std::vector<float> BAlert::ButtonWidths(button_width width) const
{
    std::vector<float> widths;
    for (BButton* button : fButtons) {
        float needed = 0;
        button->GetPreferredSize(&needed, nullptr);
        widths.push_back(width == B_WIDTH_AS_USUAL ? std::max(needed, kUsualButtonWidth) : needed);
    }
    if (width == B_WIDTH_FROM_WIDEST) {
        float widest = *std::max_element(widths.begin(), widths.end());
        std::fill(widths.begin(), widths.end(), widest);
    }
    return widths;
}

int32 BAlert::Go()
{
    // A reference of this thread's own keeps the Answer alive after the alert has deleted itself;
    // no member may be used after Show().
    std::shared_ptr<Answer> answer = fAnswer;
    BLooper* looper = BLooper::LooperForThread(find_thread(nullptr));
    // The alert's own thread has to handle the button press, so waiting here would block forever.
    if (looper == this)
        return -1;
    // Null when the calling thread runs no looper or one that is not a window; Wait() then sleeps
    // without redrawing anything.
    BWindow* caller = dynamic_cast<BWindow*>(looper);
    // Alerts carry no visible title of their own (programs pass a placeholder):
    // the desktop shows that of the window the alert belongs to.
    SetDisplayTitle(WindowOwners::OwnerTitle());
    // Over the window that waits for the answer, or the application's first one.
    PlaceAsDialogOf(caller);
    // From here on the alert may answer and delete itself at any moment.
    Show();
    return answer->Wait(caller);
}

void BAlert::MessageReceived(BMessage* message)
{
    if (message->what != kButtonPressed) {
        BWindow::MessageReceived(message);
        return;
    }
    int32 which = -1;
    if (message->FindInt32("which", &which) == B_OK && which >= 0 && which < CountButtons())
        Press(which);
}

// Escape is caught before normal dispatch and acts as the first button, provided there are at
// least two. With a single button the key takes the ordinary path.
void BAlert::DispatchMessage(BMessage* message, BHandler* target)
{
    const char* bytes = nullptr;
    if (message->what == B_KEY_DOWN && CountButtons() >= 2
        && message->FindString("bytes", &bytes) == B_OK && bytes != nullptr
        && std::strcmp(bytes, "\x1b") == 0) {
        fButtons.front()->Invoke();
        return;
    }
    BWindow::DispatchMessage(message, target);
}

bool BAlert::QuitRequested()
{
    // A visible alert refuses to quit on request, since somebody may be waiting for its answer;
    // one that is not showing may go. Press() calls Quit() directly and does not ask here.
    return IsHidden();
}

BButton* BAlert::ButtonAt(int32 index) const
{
    if (index < 0 || index >= CountButtons())
        return nullptr;
    return fButtons[index];
}

const std::vector<std::string>& BAlert::Lines() const
{
    return fView->Lines();
}

void BAlert::Press(int32 index)
{
    // The answer must be stored before Quit(): that destroys the alert, and the destructor's -1
    // would otherwise be the first answer and the one Go() returns.
    fAnswer->Set(index);
    Quit();
}
