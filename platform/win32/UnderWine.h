#pragma once

// Whether the program runs under Wine rather than on Windows, for the few places where Wine
// behaves otherwise and the program has to make up for it. Wine's ntdll exports its version;
// Windows' does not.
bool UnderWine();
