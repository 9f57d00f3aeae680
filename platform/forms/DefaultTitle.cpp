/*
 * Makes a title by narrowing a view of the path, then lower-casing a copy; without a separator or
 * a dot, that cut leaves the name whole.
 */
#include "DefaultTitle.h"

std::string DefaultTitle(std::string_view executablePath, std::string_view separators)
{
    std::string_view name = executablePath;
    if (const auto separator = name.find_last_of(separators); separator != std::string_view::npos) {
        name.remove_prefix(separator + 1);
    }
    name = name.substr(0, name.find('.'));

    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i) {
        if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
    }
    return title;
}
