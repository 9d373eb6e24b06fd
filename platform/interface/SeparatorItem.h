#pragma once

// A thin line between groups of items. It is never enabled, so it cannot be
// chosen and the keyboard passes over it.

#include <MenuItem.h>

class BSeparatorItem : public BMenuItem {
public:
    BSeparatorItem();
    ~BSeparatorItem() override;

    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;

protected:
    void GetContentSize(float* width, float* height) override;
    void Draw() override;
};
