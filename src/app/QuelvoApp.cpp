#include "QuelvoApp.h"

#include "Common.h"
#include "ExtraMsg.h"
#include "LLMsgFile.h"
#include "MessageCodes.h"
#include "SettingLimits.h"

#include <FieldView.h>
#include <IniFile.h>
#include <QuelvoWindow.h>

#include <Alert.h>
#include <AppDefs.h>
#include <Directory.h>
#include <File.h>
#include <FindDirectory.h>
#include <Path.h>
#include <Roster.h>
#include <Screen.h>
#include <StorageDefs.h>
#include <String.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <variant>

const char gszFileType[] = "application/x-vnd.TOVEMA-Quelvo";
const char gszVer[] = "Ver 2.41";

namespace {
// Every settings document has lines of at most this many characters.
constexpr int32 kIniLineLength = 2048;
// A settings file larger than this is taken as unreadable, as a missing one is: the
// program writes a few hundred bytes, and a file of millions of lines would cost far
// more memory and time to load than the settings are worth.
constexpr off_t kMaxSettingsFile = 1 << 20;
const char kSettingsFolder[] = "TOVEMA";
const char kSettingsFile[] = "Quelvo.ini";
// View > Show Grid, in the section "CustomSet".
const char kShowGridKey[] = "ShowGrid";

// The settings file's path; false when there is no settings folder.
bool SettingsPath(bool create, BPath* path)
{
    // Loading passes false for create, so a start makes no folder; only saving does.
    if (find_directory(B_USER_SETTINGS_DIRECTORY, path, create) != B_OK)
        return false;
    if (path->Append(kSettingsFolder) != B_OK)
        return false;
    // The folder may exist already; only the file's opening tells.
    if (create)
        create_directory(path->Path(), 0700);
    return path->Append(kSettingsFile) == B_OK;
}

// A stored path goes through a buffer as long as the document's longest text, and
// only one that fits the record's field is taken.
void ReadPath(TIniFile& ini, const char* key, char* field)
{
    auto buffer = std::make_unique<char[]>(kIniLineLength + 1);
    buffer[0] = '\0';
    if (!ini.ReadValue(key, buffer.get()))
        return;
    size_t length = std::strlen(buffer.get());
    if (length >= B_PATH_NAME_LENGTH)
        field[0] = '\0';
    else
        std::memcpy(field, buffer.get(), length + 1);
}

// One value of the settings file: its section, its key and the field of the records
// that holds it. A char field is a path of B_PATH_NAME_LENGTH bytes.
struct TSettingKey {
    const char* section;
    const char* key;
    std::variant<float*, int32*, rgb_color*, char*, TRuleText*> field;
};

// Every value the settings file holds, in the order it is written, so that reading
// and writing cannot drift apart.
std::array<TSettingKey, 16> SettingKeys(TExitState& exit, TCustomSet& custom)
{
    BRect& frame = exit.WindowFrame;
    return { {
        { "ExitState", "Left", &frame.left },
        { "ExitState", "Top", &frame.top },
        { "ExitState", "Right", &frame.right },
        { "ExitState", "Bottom", &frame.bottom },
        { "ExitState", "OPanelPath", exit.OPanelPath },
        { "ExitState", "SPanelPath", exit.SPanelPath },
        { "CustomSet", "XBlocks", &custom.XBlocks },
        { "CustomSet", "YBlocks", &custom.YBlocks },
        { "CustomSet", "XBlockSize", &custom.XBlockSize },
        { "CustomSet", "YBlockSize", &custom.YBlockSize },
        { "CustomSet", "CtrlViewColor", &custom.CtrlViewColor },
        { "CustomSet", "LifeColor", &custom.LifeColor },
        { "CustomSet", "EmptyColor", &custom.EmptyColor },
        { "CustomSet", "Interval", &custom.Interval },
        { "CustomSet", "Language", &custom.Language },
        { "CustomSet", "Rule", &custom.Rule },
    } };
}

void ReadSetting(TIniFile& ini, const char* key, char* path)
{
    ReadPath(ini, key, path);
}

// A rule's text that does not fit is no rule; TSettingLimits makes it Conway's.
void ReadSetting(TIniFile& ini, const char* key, TRuleText* rule)
{
    auto buffer = std::make_unique<char[]>(kIniLineLength + 1);
    buffer[0] = '\0';
    if (!ini.ReadValue(key, buffer.get()))
        return;
    size_t length = std::strlen(buffer.get());
    if (length >= TRuleText::kSize)
        rule->Text[0] = '\0';
    else
        std::memcpy(rule->Text, buffer.get(), length + 1);
}

template <typename Value> void ReadSetting(TIniFile& ini, const char* key, Value* value)
{
    ini.ReadValue(key, value);
}

void WriteSetting(TIniFile& ini, const char* key, const char* path)
{
    ini.WriteValue(key, path);
}

void WriteSetting(TIniFile& ini, const char* key, const TRuleText* rule)
{
    ini.WriteValue(key, rule->Text);
}

template <typename Value> void WriteSetting(TIniFile& ini, const char* key, const Value* value)
{
    ini.WriteValue(key, *value);
}

// Moves to the key's section unless the last key was in it already.
void EnterSection(TIniFile& ini, const TSettingKey& key, const char** current)
{
    if (*current == nullptr || std::strcmp(*current, key.section) != 0)
        ini.ChangeSection(key.section);
    *current = key.section;
}
} // namespace

TQuelvoApp::TQuelvoApp()
    : BApplication(gszFileType)
{
    // This comes before LoadLLMsg because the language number read here chooses the catalogue's
    // file.
    LoadExitState();
    LoadLLMsg();
    fWindow = new TQuelvoWindow(gxExitState->WindowFrame);
    fFieldView = fWindow->FieldView();
    // Made once the view belongs to the window: a messenger given both a handler and a looper is
    // valid only when the two match.
    fFieldMessenger = BMessenger(fFieldView, fWindow);
    fWindow->Show();
}

TQuelvoApp::~TQuelvoApp()
{
    SaveExitState();
}

void TQuelvoApp::MessageReceived(BMessage* message)
{
    if (message->what == MessageCode::kHelp) {
        ShowHelp();
        return;
    }
    BApplication::MessageReceived(message);
}

// The field view opens the first file of a message; a message of one file (or none)
// goes to it as it came.
void TQuelvoApp::RefsReceived(BMessage* message)
{
    entry_ref ref;
    if (message->FindRef("refs", 1, &ref) != B_OK) {
        // The messenger drops the message once the window has gone.
        fFieldMessenger.SendMessage(message);
        return;
    }
    BMessage first(*message);
    first.RemoveName("refs");
    message->FindRef("refs", 0, &ref);
    first.AddRef("refs", &ref);
    fFieldMessenger.SendMessage(&first);
    for (int32 i = 1; message->FindRef("refs", i, &ref) == B_OK; i++) {
        BMessage further(B_REFS_RECEIVED);
        further.AddRef("refs", &ref);
        if (be_roster->Launch(gszFileType, &further) != B_OK) {
            std::fprintf(stderr, "Quelvo: cannot start another copy of the program for %s\n",
                ref.FullPath().c_str());
        }
    }
}

void TQuelvoApp::AboutRequested()
{
    BString text = AboutText();
    auto* alert = new BAlert("Title", text.String(), gxLLMsg->Text(LL::Ok), nullptr, nullptr,
        B_WIDTH_AS_USUAL, B_INFO_ALERT);
    // Go without an invoker waits for the button, holding up the application's thread meanwhile.
    // The alert deletes itself when it closes, so the pointer must not be used after this call.
    alert->Go();
}

void TQuelvoApp::CreateRecords()
{
    gxAppPrivacy = new TAppPrivacy;
    gxCustomSet = new TCustomSet;
    gxExitState = new TExitState;
    gxLLMsg = new TLLMsg;
    gxExtraMsg = new TExtraMsg;
}

void TQuelvoApp::DeleteRecords()
{
    delete gxExtraMsg;
    gxExtraMsg = nullptr;
    delete gxLLMsg;
    gxLLMsg = nullptr;
    delete gxExitState;
    gxExitState = nullptr;
    delete gxCustomSet;
    gxCustomSet = nullptr;
    delete gxAppPrivacy;
    gxAppPrivacy = nullptr;
}

BString TQuelvoApp::AboutText()
{
    BString text;
    text.Append(gxLLMsg->Text(LL::AppName)).Append("    ").Append(gszVer).Append("\n");
    text.Append(gxLLMsg->Text(LL::AboutText));
    return text;
}

void TQuelvoApp::LoadLLMsg()
{
    TLLMsgFile::Load(*gxLLMsg, gxCustomSet->Language);
    // The added commands' texts follow the catalogue's language.
    if (gxExtraMsg != nullptr)
        gxExtraMsg->Load(gxCustomSet->Language);
}

void TQuelvoApp::ReadLLMsg(TTOVFile& file, BString& text)
{
    TLLMsgFile::ReadLLMsg(file, text);
}

void TQuelvoApp::LoadExitState()
{
    BPath path;
    if (!SettingsPath(false, &path))
        return;
    // The size is asked of the file that is then loaded, not of its name.
    BFile file(path.Path(), B_READ_ONLY);
    off_t size = 0;
    if (file.InitCheck() != B_OK || file.GetSize(&size) != B_OK || size > kMaxSettingsFile)
        return;
    TIniFile ini(file, kIniLineLength);

    const char* section = nullptr;
    for (const TSettingKey& key : SettingKeys(*gxExitState, *gxCustomSet)) {
        EnterSection(ini, key, &section);
        std::visit([&](auto* field) { ReadSetting(ini, key.key, field); }, key.field);
    }
    // The grid's key comes after the others, in the last section.
    ReadSetting(ini, kShowGridKey, &gxCustomSet->ShowGrid);

    TSettingLimits::Apply(gxCustomSet);
    TSettingLimits::Apply(gxExitState, BScreen(B_MAIN_SCREEN_ID).Frame());
}

void TQuelvoApp::SaveExitState()
{
    TIniFile ini(kIniLineLength);
    BPath path;
    if (!SettingsPath(true, &path))
        return;
    // Opened without erasing: the old file stays whole until the new one is written,
    // and a write-only file loads nothing, so the document starts empty.
    if (ini.SetTo(path.Path(), B_WRITE_ONLY | B_CREATE_FILE, kIniLineLength) != B_OK)
        return;

    ini.WriteComment(gxLLMsg->Text(LL::IniComment));
    const char* section = nullptr;
    for (const TSettingKey& key : SettingKeys(*gxExitState, *gxCustomSet)) {
        EnterSection(ini, key, &section);
        std::visit([&](auto* field) { WriteSetting(ini, key.key, field); }, key.field);
    }
    // Written only while the grid is shown, so that a file of the other settings stays as
    // it always was.
    if (gxCustomSet->ShowGrid != 0)
        WriteSetting(ini, kShowGridKey, &gxCustomSet->ShowGrid);
}
