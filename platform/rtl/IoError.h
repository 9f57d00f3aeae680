#pragma once

#include <cstdint>

// One pending I/O error: the number it carries to the user, and the code of the message table it
// is reported under. The two differ on Linux, where errno values are not the table's codes
// (errno 5 is EIO, not "access denied"), so the translation is made once, where the error
// arises, and never by looking a raw number up in the table.
struct IoError {
    std::int32_t Code = 0;       // 0: no error
    std::int32_t TableCode = 0;  // 0: no row of its own, so the message is the numbered fallback
};
