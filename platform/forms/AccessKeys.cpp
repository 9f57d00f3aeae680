/*
 * Adds missing access keys to captions in two rounds. The first marks the keys that captions
 * already carry, so that none is handed to an earlier caption; the second picks a free key for
 * each remaining caption in order.
 */
#include "AccessKeys.h"

#include <bitset>
#include <optional>

namespace {

bool IsKey(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Folds lower case onto upper case, so "F" and "f" share entry 70. The unsigned cast keeps the
// index within the 256 entries.
std::size_t KeyIndex(char c) { return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

// The position of the character that follows an access-key "&", if the caption has one.
std::optional<std::size_t> ExistingKey(const std::string& caption)
{
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') return i + 1;
        ++i;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> InsertAccessKeys(const std::vector<std::string>& captions)
{
    std::bitset<256> taken;
    for (const std::string& caption : captions) {
        if (const auto key = ExistingKey(caption); key && IsKey(caption[*key])) taken.set(KeyIndex(caption[*key]));
    }

    std::vector<std::string> result;
    for (const std::string& caption : captions) {
        result.push_back(caption);
        if (ExistingKey(caption)) continue;

        std::optional<std::size_t> chosen;
        // Pass 0 accepts word starts only, pass 1 any free letter or digit: after "File" has taken
        // F, "Format" becomes "F&ormat".
        for (int pass = 0; pass < 2 && !chosen; ++pass) {
            for (std::size_t i = 0; i < caption.size() && !chosen; ++i) {
                const bool wordStart = i == 0 || caption[i - 1] == ' ';
                if (caption[i] == '&') {
                    ++i;  // the second half of a literal "&&"
                } else if (IsKey(caption[i]) && !taken[KeyIndex(caption[i])] && (pass == 1 || wordStart)) {
                    chosen = i;
                }
            }
        }
        if (chosen) {
            taken.set(KeyIndex(caption[*chosen]));
            std::string& shown = result.back();
            shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(*chosen), '&');
        }
    }
    return result;
}
