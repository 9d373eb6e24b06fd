// Renders the gallery on the headless display and saves what it shows as a
// PNG. Before saving it checks the layout as a reader of the screenshot would:
// every view inside its parent, and every label, text and box title with the
// room it needs, so nothing is clipped. It exits with 1 and names the view
// when a check fails.

#include "GalleryWindow.h"

#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <ControlLook.h>
#include <RadioButton.h>
#include <StringView.h>
#include <TestApplication.h>
#include <TextControl.h>
#include <WindowDriver.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string NameOf(const BView* view)
{
    return view->Name() != nullptr ? view->Name() : "(unnamed)";
}

// The width a view's text needs against the width it has, for the views that
// show one; 0 and 0 for the others.
void TextRoom(const BView* view, float* needed, float* room)
{
    *needed = 0;
    *room = 0;
    float width = view->Bounds().Width() + 1;
    if (auto* field = dynamic_cast<const BTextControl*>(view)) {
        *needed = std::ceil(view->StringWidth(field->Label()));
        *room = field->Divider();
    } else if (auto* button = dynamic_cast<const BButton*>(view)) {
        *needed = std::ceil(view->StringWidth(button->Label())) + 8;
        *room = width;
    } else if (auto* radio = dynamic_cast<const BRadioButton*>(view)) {
        float preferred;
        radio->GetPreferredSize(&preferred, nullptr);
        *needed = preferred;
        *room = width;
    } else if (auto* text = dynamic_cast<const BStringView*>(view)) {
        *needed = std::ceil(view->StringWidth(text->Text()));
        *room = width;
    } else if (auto* box = dynamic_cast<const BBox*>(view)) {
        *needed = box->Label() != nullptr ? std::ceil(view->StringWidth(box->Label())) + 16 : 0;
        *room = width;
    }
}

void Check(const BView* view, std::vector<std::string>* problems)
{
    for (int32 i = 0; i < view->CountChildren(); i++) {
        const BView* child = view->ChildAt(i);
        if (!view->Bounds().Contains(child->Frame()))
            problems->push_back(NameOf(child) + " reaches outside " + NameOf(view));
        float needed, room;
        TextRoom(child, &needed, &room);
        if (needed > room) {
            char line[160];
            std::snprintf(line, sizeof(line), "%s needs %.0f pixels for its text, has %.0f",
                NameOf(child).c_str(), needed, room);
            problems->push_back(line);
        }
        bool showsText = dynamic_cast<const BControl*>(child) != nullptr
            || dynamic_cast<const BStringView*>(child) != nullptr;
        if (showsText && child->Bounds().Height() + 1 < ControlLook::LineHeight(child) - 2)
            problems->push_back(NameOf(child) + " is too low for a line of text");
        Check(child, problems);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output.png\n", argv[0]);
        return 2;
    }
    TestApplication application(BRect(0, 0, 1023, 767));
    GalleryWindow* window = nullptr;
    application.Start([&window] {
        auto* app = new BApplication("application/x-vnd.Quelvo-GalleryPng");
        window = new GalleryWindow();
        window->Show();
        return app;
    });
    WindowDriver driver(application.Display(), window);
    if (!driver.WaitForIdle()) {
        std::fprintf(stderr, "the gallery did not settle\n");
        return 1;
    }
    std::vector<std::string> problems;
    if (window->Lock()) {
        for (int32 i = 0; i < window->CountChildren(); i++)
            Check(window->ChildAt(i), &problems);
        window->Unlock();
    }
    for (const std::string& problem : problems)
        std::fprintf(stderr, "%s\n", problem.c_str());
    if (driver.SavePng(argv[1]) != B_OK) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return problems.empty() ? 0 : 1;
}
