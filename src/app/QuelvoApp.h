#pragma once

#include <Application.h>

class BString;
class TFieldView;
class TQuelvoWindow;
class TTOVFile;

// The application's signature and the version the About box shows.
extern const char gszFileType[];
extern const char gszVer[];

// The application object. Its constructor reads the settings file, loads the language
// catalogue and only then builds and shows the main window, whose construction reads
// both; its destructor writes the settings file, after the window has stored its frame.
//
// Its own thread handles About, help and the files handed to the program. The first
// file is posted to the main window, so the field view opens it in the window's
// thread; each further one opens in a copy of the program of its own, as the desktop's
// single-document programs do.
class TQuelvoApp : public BApplication {
public:
    TQuelvoApp();
    ~TQuelvoApp() override;

    void MessageReceived(BMessage* message) override;
    void RefsReceived(BMessage* message) override;
    void AboutRequested() override;

    void LoadExitState();
    void LoadLLMsg();
    void ReadLLMsg(TTOVFile& file, BString& text);
    void SaveExitState();

    // The text of the About box.
    static BString AboutText();
    // The records and catalogues the application reads; they outlive the application
    // object, whose destructor writes the settings from them.
    static void CreateRecords();
    static void DeleteRecords();

private:
    TQuelvoWindow* fWindow = nullptr;
    TFieldView* fFieldView = nullptr;
    BMessenger fFieldMessenger;
};
