#pragma once

#include "Exception.h"

#include <string_view>

// A resource the executable was built with, such as a form's layout or the application icon.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EResNotFound"; }
};

// The bytes of the named resource, which live as long as the program; EResNotFound if the
// executable has none of that name.
std::string_view ResourceData(std::string_view name);
