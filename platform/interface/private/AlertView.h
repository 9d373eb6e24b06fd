#pragma once

// The background of an alert: its icon and its text, already broken into lines
// that fit the width the alert gave it. The buttons stand on it as children.

#include <AlertIcon.h>
#include <View.h>

#include <string>
#include <vector>

class AlertView : public BView {
public:
    AlertView(BRect frame, alert_type type);

    void Draw(BRect updateRect) override;

    // Lays the lines out from textLeftTop down, one line height apart.
    void SetText(std::vector<std::string> lines, BPoint textLeftTop);
    const std::vector<std::string>& Lines() const { return fLines; }
    float LineHeight() const;
    BPoint IconLeftTop() const;

private:
    alert_type fType;
    std::vector<std::string> fLines;
    BPoint fTextLeftTop;
};
