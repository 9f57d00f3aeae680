#pragma once

#include "TComponent.h"

#include <vector>

class TMenuItem;

// A form's menu bar: its top-level items, in order.
class TMainMenu : public TComponent {
public:
    enum class TAutoHotkeys { maAutomatic, maManual };

    using TComponent::TComponent;

    // The captions the menu bar shows: with access keys inserted when AutoHotkeys is
    // maAutomatic, as the items' own captions otherwise.
    std::vector<std::string> DisplayCaptions() const;

    std::vector<TMenuItem*> Items;
    TAutoHotkeys AutoHotkeys = TAutoHotkeys::maAutomatic;
};
