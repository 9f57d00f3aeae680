/*
 * Fetches a string from the loaded module or the built-in text and puts a number into it. The
 * number is tried on the module's text first, then on the built-in one.
 */
#include "ResourceString.h"

#include "ResourceModule.h"

std::string LoadResString(const ResourceString& string)
{
    if (const ResourceModule* module = ResourceModule::Current()) {
        // An empty text would tell the user nothing at all.
        std::optional<std::string> text = module->Text(string.name);
        if (text && !text->empty()) return *std::move(text);
    }
    return string.text;
}

std::string FormatResString(const ResourceString& format, std::int64_t number)
{
    if (std::optional<std::string> text = FormatNumber(LoadResString(format), number)) return *std::move(text);
    // If even the built-in text is no valid format, it is returned as it stands.
    return FormatNumber(format.text, number).value_or(format.text);
}

std::optional<std::string> FormatNumber(std::string_view format, std::int64_t number)
{
    std::string result;
    bool numbered = false;
    // "100%% of %d" with 5 becomes "100% of 5"; a second "%d" or a "%" at the very end gives none.
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            result += format[i];
        } else if (i + 1 < format.size() && format[i + 1] == '%') {
            result += '%';
            ++i;
        } else if (i + 1 < format.size() && format[i + 1] == 'd' && !numbered) {
            result += std::to_string(number);
            numbered = true;
            ++i;
        } else {
            return std::nullopt;
        }
    }
    if (!numbered) return std::nullopt;
    return result;
}
