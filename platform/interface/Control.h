#pragma once

// A control is a view the user operates, with a label, an int32 value and an
// enabled state, that invokes its message when the user acts on it. With no
// target set it sends to its window. A control takes its parent's view colour
// when it is attached, so it blends into the panel it stands on.
//
// A disabled control draws greyed, ignores mouse and keys and drops out of the
// Tab order; it gets back the B_NAVIGABLE flag it had when enabled again.

#include <Invoker.h>
#include <View.h>

#include <string>

class BControl : public BView, public BInvoker {
public:
    BControl(BRect frame, const char* name, const char* label, BMessage* message,
        uint32 resizingMode, uint32 flags);
    ~BControl() override;

    void AttachedToWindow() override;
    void MakeFocus(bool focus = true) override;

    virtual void SetLabel(const char* label);
    const char* Label() const { return fLabel.c_str(); }
    // Redraws the control when the value changes.
    virtual void SetValue(int32 value);
    int32 Value() const { return fValue; }
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const { return fEnabled; }

    // The source of the message is the control itself.
    status_t Invoke(BMessage* message = nullptr) override;

protected:
    // ControlLook's state flags for the control as it stands: disabled, focused.
    uint32 LookFlags() const;
    // Whether the mouse message being handled presses the primary button. With
    // no message in hand, or one without a "buttons" field, it counts as one.
    bool IsPrimaryPress() const;
    // Sets the value without redrawing or telling anyone.
    void SetValueNoUpdate(int32 value) { fValue = value; }

private:
    std::string fLabel;
    int32 fValue = 0;
    bool fEnabled = true;
    bool fNavigable;
};
