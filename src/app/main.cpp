#include "Common.h"
#include "QuelvoApp.h"

// The records and the catalogue belong to main: they outlive the application object,
// whose destructor writes the settings from them.
int main(int, char**)
{
    gxAppPrivacy = new TAppPrivacy;
    gxCustomSet = new TCustomSet;
    gxExitState = new TExitState;
    gxLLMsg = new TLLMsg;

    auto* app = new TQuelvoApp;
    app->Run();
    delete app;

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
