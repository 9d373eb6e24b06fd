#include "Common.h"

#include <Alert.h>
#include <Application.h>
#include <Clipboard.h>
#include <Directory.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <Roster.h>
#include <TypeConstants.h>
#include <Window.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

TCustomSet* gxCustomSet = nullptr;
TExitState* gxExitState = nullptr;
TAppPrivacy* gxAppPrivacy = nullptr;
TLLMsg* gxLLMsg = nullptr;

const char LLMsgFName[2][32] = { "QuelvoJp.llm", "QuelvoEn.llm" };

const char* TLLMsg::Text(int32 n) const
{
    if (n < 0 || n >= LL::Count)
        return "";
    return Entry[n].String();
}

const char* TLLMsg::Shown(int32 n)
{
    return gxLLMsg != nullptr ? gxLLMsg->Text(n) : "";
}

void Swap(float& a, float& b)
{
    float kept = a;
    a = b;
    b = kept;
}

int StrToInt(const char* text, int len)
{
    if (text == nullptr || len <= 0)
        return 0;
    // strncpy pads a shorter text with NULs, so nothing past its end is read.
    auto buffer = std::make_unique<char[]>(static_cast<size_t>(len) + 1);
    strncpy(buffer.get(), text, len);
    buffer[len] = '\0';
    long value = strtol(buffer.get(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

float Max(float a, float b)
{
    return a > b ? a : b;
}

namespace {

const char kHelpFileName[] = "Quelvo.htm";

const char* Catalogue(int32 entry)
{
    return TLLMsg::Shown(entry);
}

} // namespace

status_t GetAppFolder(BDirectory* folder)
{
    if (folder == nullptr)
        return B_BAD_VALUE;
    if (be_app == nullptr)
        return B_NO_INIT;
    app_info info;
    status_t result = be_app->GetAppInfo(&info);
    BEntry executable;
    if (result == B_OK)
        result = executable.SetTo(&info.ref);
    if (result == B_OK)
        result = executable.GetParent(folder);
    return result;
}

const char* AlertCaption()
{
    // Built once, on the first alert: the catalogue no longer changes by then. A string
    // of its own size, so no text of a language file is cut, least of all inside a
    // UTF-8 character, and the first use from two threads at once builds it once.
    static const std::string caption = [] {
        std::string text = Catalogue(LL::CaptionHead);
        text += Catalogue(LL::AppName);
        text += Catalogue(LL::CaptionTail);
        return text;
    }();
    return caption.c_str();
}

void AlertErr(BString& message)
{
    BString text(AlertCaption());
    text += message;
    auto* alert = new BAlert("Title", text.String(), Catalogue(LL::Ok), nullptr, nullptr,
        B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_WARNING_ALERT);
    alert->Go();
}

bool AskQuestion(int32 question, const char* detail)
{
    BString text(AlertCaption());
    text += Catalogue(question);
    if (detail != nullptr) {
        text += "\n";
        text += detail;
    }
    auto* alert = new BAlert("Title", text.String(), Catalogue(LL::No), Catalogue(LL::Yes), nullptr,
        B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_WARNING_ALERT);
    return alert->Go() == 1;
}

void NotifyNow(uint32 what, BHandler* target)
{
    if (target == nullptr || be_app == nullptr)
        return;
    BMessage message(what);
    be_app->DispatchMessage(&message, target);
}

void ShowHelp()
{
    BDirectory folder;
    BEntry entry;
    entry_ref ref;
    status_t result = GetAppFolder(&folder);
    if (result == B_OK)
        result = entry.SetTo(&folder, kHelpFileName);
    if (result == B_OK)
        result = entry.GetRef(&ref);
    if (result == B_OK)
        result = be_roster->Launch(&ref, static_cast<const BMessage*>(nullptr), nullptr);
    if (result == B_OK || result == B_ALREADY_RUNNING)
        return;
    BString message(Catalogue(LL::HelpErrHead));
    message += kHelpFileName;
    message += Catalogue(LL::HelpErrTail);
    AlertErr(message);
}

bool ClipHasData()
{
    if (!be_clipboard->Lock())
        return false;
    // Asked of the store's list of fields, so that a large selection is not read just
    // to enable a menu item.
    bool found = be_clipboard->HasData("QuelvoFieldData", B_STRING_TYPE);
    be_clipboard->Unlock();
    return found;
}

bool RunModal(BWindow* dialog, const std::function<bool()>& stillOpen, bigtime_t poll)
{
    BMessenger messenger(dialog);
    BLooper* looper = BLooper::LooperForThread(find_thread(nullptr));
    if (looper == dialog)
        return false;
    auto* caller = dynamic_cast<BWindow*>(looper);
    dialog->Show();
    // From here on the dialog may quit on its own at any moment: only the messenger
    // may reach it.
    while (stillOpen()) {
        if (caller != nullptr)
            caller->UpdateIfNeeded();
        snooze(poll);
    }
    if (messenger.LockTarget())
        dialog->Quit();
    return true;
}
