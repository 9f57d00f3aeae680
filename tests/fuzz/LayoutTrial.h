#pragma once

#include <string>
#include <string_view>

// What became of one layout text, read and applied to a fresh TProbeForm as resource
// kTrialResource: applied, or refused with the EReadError's message. Any other exception passes
// through. An applied layout has also had its menu captions built and its items clicked.
struct LayoutTrial {
    bool applied = false;
    std::string refusal;
};

inline constexpr char kTrialResource[] = "TFORM1";

LayoutTrial TryLayout(std::string_view text);

// Whether a refusal reads "Error reading TFORM1, line N: <reason>", with N a line of the text.
bool NamesResourceAndLine(const std::string& refusal, std::string_view text);
