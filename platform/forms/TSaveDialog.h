#pragma once

#include "TComponent.h"

#include <memory>
#include <string>

// The system's save-file dialog, as a program that only wants a name to save to uses it: no
// question before an existing file is chosen, no list of file types, no extension added, and
// the starting folder and the title left to the dialog. FileName pre-fills it and, after an
// accepted dialog, holds the full path chosen.
class TSaveDialog : public TComponent {
public:
    using TComponent::TComponent;

    // Shows the dialog modally over the program's windows. True when the user accepts a name,
    // false when they cancel or the dialog fails: cancelling is not an error.
    bool Execute();

    std::string FileName;

    // What the backend keeps of the toolkit's dialog from one Execute to the next, made on the
    // first. Shared only so that it can be freed here without its type, which only the backend
    // knows.
    struct TDialog;

private:
    std::shared_ptr<TDialog> dialog_;
};
