#pragma once

// Whether the tests run under Wine rather than on Windows, for the few cases where Wine is known
// to answer differently. Wine's ntdll exports wine_get_version; Windows' does not.
bool UnderWine();
