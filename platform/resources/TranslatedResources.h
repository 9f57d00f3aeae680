#pragma once

#include "ResourceModule.h"

#include <memory>
#include <string>

// Where a translated resource module may be, and the language it would be for.
struct ModuleCandidate {
    std::string path;
    std::string language;

    bool operator==(const ModuleCandidate&) const = default;
};

// The backend's module in the file at `path`, found for `language`; none when the file is not
// one, whatever the reason (absent, unreadable, a folder, of another format, damaged).
std::unique_ptr<ResourceModule> OpenResourceModule(const std::string& path, std::string language);

// Looks for the translated resource module of the user's language, in the backend's order of
// candidates, and makes the first that loads the one the program's strings and layouts come
// from. The application object's constructor calls it, while static objects are made: before
// main(), the program's entry code, runs, so that the first form and the first message already
// come from the module. (Qt's own translations need the QApplication, which Initialize, the
// entry code's first call, makes; they are installed there.)
void LoadTranslatedResources();
