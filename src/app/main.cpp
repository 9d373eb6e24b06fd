#include "Common.h"
#include "ExtraMsg.h"
#include "QuelvoApp.h"
#include "QuitSignals.h"

#include <csignal>

// The records and the catalogue belong to main: they outlive the application object,
// whose destructor writes the settings from them.
int main(int, char**)
{
    // A write beyond the user's file-size limit must fail and be reported as a failed
    // save, not end the program and lose the field.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before anything is made, so that no signal finds the program half-started and
    // ends it without its settings.
    TQuitSignals quitSignals;
    gxAppPrivacy = new TAppPrivacy;
    gxCustomSet = new TCustomSet;
    gxExitState = new TExitState;
    gxLLMsg = new TLLMsg;
    gxExtraMsg = new TExtraMsg;

    auto* app = new TQuelvoApp;
    quitSignals.Watch(BMessenger(app));
    app->Run();
    // The settings are written when the application object goes; a signal that
    // comes meanwhile changes nothing.
    quitSignals.Stop();
    delete app;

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
    // The status after a normal quit has always been 1, and scripts may test for it.
    return 1;
}
