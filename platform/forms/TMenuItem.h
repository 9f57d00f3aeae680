#pragma once

#include "TComponent.h"
#include "TNotifyEvent.h"

#include <string>

// One item of a menu. A top-level item of a menu bar is a command: choosing it runs OnClick.
class TMenuItem : public TComponent {
public:
    using TComponent::TComponent;

    // Runs OnClick, as choosing the item does.
    void Click();

    std::string Caption;
    TNotifyEvent OnClick;
};
