#pragma once

#include <string>

// The file step of Save: makes a file of zero bytes exist at the path, creating it or emptying
// the one there, and closes it again. Any failure leaves as an EInOutError.
void CreateEmptyFile(const std::string& path);
