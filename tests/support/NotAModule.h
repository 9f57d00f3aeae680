#pragma once

#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>

// A table of things put where the program would find a translated resource module, each of which
// a backend's module must ignore as if there were none: a case makes its thing at the given path.
struct NotAModuleCase {
    const char* name;
    void (*make)(const std::string& path);
};

class NotAModule : public testing::TestWithParam<NotAModuleCase> {
protected:
    // The case's thing, made in a fresh folder under the name a German module would have.
    std::string Make()
    {
        const std::string path = dir_ / "Quorvel_IDE_1_0.de";
        GetParam().make(path);
        return path;
    }

private:
    TempDir dir_;
};
