#pragma once

#include "IoError.h"

#include <string>

// The text an I/O error is reported with: the message of its table code, or "I/O error N" with
// the number it carries. No message ends with a full stop; the reporter adds one.
std::string IoErrorMessage(const IoError& error);
