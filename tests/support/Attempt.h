#pragma once

#include "CreateEmptyFile.h"
#include "EInOutError.h"

#include <cstdint>
#include <string>

// What the Save command's file step raised; code 0 when it succeeded.
struct Failure {
    std::int32_t code;
    std::string message;
};

// Runs the step on the path and returns what it raised, for the tests of either system.
inline Failure Attempt(const std::string& path)
{
    try {
        CreateEmptyFile(path);
    } catch (const EInOutError& error) {
        return {error.OsErrorCode, error.Message()};
    }
    return {0, ""};
}
