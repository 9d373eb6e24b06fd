#include "QuelvoApp.h"
#include "QuitSignals.h"

#include <csignal>

// The records and the catalogue belong to main: they outlive the application object.
int main(int, char**)
{
    // A write beyond the user's file-size limit must fail and be reported as a failed
    // save, not end the program and lose the field.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before anything is made, so that no signal finds the program half-started and
    // ends it without its settings.
    TQuitSignals quitSignals;
    TQuelvoApp::CreateRecords();

    auto* app = new TQuelvoApp;
    quitSignals.Watch(BMessenger(app));
    app->Run();
    // The settings are written when the application object goes; a signal that
    // comes meanwhile changes nothing.
    quitSignals.Stop();
    delete app;
    TQuelvoApp::DeleteRecords();
    // The status after a normal quit has always been 1, and scripts may test for it.
    return 1;
}
