/*
 * Parses a container from front to back, cutting each piece off the front of the view, so that
 * what is left is what is still unread. The first mismatch gives up the whole container, never a
 * part of it.
 */
#include "ResourceContainer.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

namespace {

constexpr std::string_view kHeader = "QuorvelResources 1 ";

bool IsNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A decimal number up to the end of `text` and no further; no sign, no leading zero.
std::optional<std::size_t> Number(std::string_view text)
{
    if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    std::size_t value = 0;
    // from_chars stops quietly at the first non-digit, so "12x" would pass for 12 without the test
    // of the end.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The line at the front of `bytes`, taken off it; none when there is no line break.
std::optional<std::string_view> TakeLine(std::string_view& bytes, std::size_t longest)
{
    // The extra character leaves room for the line break after a line of the full length; the
    // search goes no further into the data.
    const std::size_t newline = bytes.substr(0, longest + 1).find('\n');
    if (newline == std::string_view::npos) return std::nullopt;
    const std::string_view line = bytes.substr(0, newline);
    bytes.remove_prefix(newline + 1);
    return line;
}

}  // namespace

std::optional<ResourceContainer> ResourceContainer::Read(std::string_view bytes)
{
    // A name, a space and 20 digits, as many as the largest 64-bit number has.
    constexpr std::size_t kLongestLine = kMaxResourceNameLength + 1 + 20;
    const auto header = TakeLine(bytes, kHeader.size() + 20);
    if (!header || !header->starts_with(kHeader)) return std::nullopt;
    const auto count = Number(header->substr(kHeader.size()));
    if (!count || *count > kMaxContainerResources) return std::nullopt;

    ResourceContainer container;
    for (std::size_t i = 0; i < *count; ++i) {
        const auto line = TakeLine(bytes, kLongestLine);
        if (!line) return std::nullopt;
        const std::size_t space = line->find(' ');
        if (space == 0 || space == std::string_view::npos || space > kMaxResourceNameLength) return std::nullopt;
        const std::string_view name = line->substr(0, space);
        // Searching the container filled so far finds a name given twice.
        if (!std::all_of(name.begin(), name.end(), IsNameCharacter) || container.Find(name)) return std::nullopt;
        const auto size = Number(line->substr(space + 1));
        // The size is held against what remains after this line, so the cuts below stay in range.
        if (!size || *size > bytes.size()) return std::nullopt;
        container.resources_.emplace_back(name, bytes.substr(0, *size));
        bytes.remove_prefix(*size);
    }
    if (!bytes.empty()) return std::nullopt;
    return container;
}

std::optional<std::string_view> ResourceContainer::Find(std::string_view name) const
{
    // A plain scan will do, as the count is capped.
    for (const auto& [resourceName, data] : resources_) {
        if (resourceName == name) return data;
    }
    return std::nullopt;
}
