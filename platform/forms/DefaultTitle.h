#pragma once

#include <string>
#include <string_view>

// The title an application has when the program sets none, made from the executable's file name:
// the part after the last folder separator, cut at its first ".", with everything after the
// first character lower-cased. Only ASCII letters change, so a name in UTF-8 is never broken
// in the middle of a character. QUORVEL_IDE_1_0.EXE becomes "Quorvel_ide_1_0".
std::string DefaultTitle(std::string_view executablePath, std::string_view separators);
