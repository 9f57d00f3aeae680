#pragma once

#include "Exception.h"

#include <string>
#include <string_view>

// A window layout that cannot be read or applied. The message names the resource and the line.
class EReadError : public Exception {
public:
    using Exception::Exception;

    static EReadError At(std::string_view resource, int line, const std::string& what)
    {
        return EReadError("Error reading " + std::string(resource) + ", line " + std::to_string(line) + ": " + what);
    }

    const char* ClassName() const noexcept override { return "EReadError"; }
};
