#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// One object of a window layout as it stands in the text, before anything is made of it: its
// name and class, its properties in order, and the objects nested in it. Every piece keeps its
// line so that whatever applies it later can say where a wrong value stands.

struct LayoutIdentifier {
    std::string name;
    bool operator==(const LayoutIdentifier&) const = default;
};

struct LayoutSet {
    std::vector<std::string> members;
    bool operator==(const LayoutSet&) const = default;
};

using LayoutValue = std::variant<std::int64_t, std::string, LayoutIdentifier, LayoutSet>;

struct LayoutProperty {
    std::string name;  // dotted for nested properties, e.g. "Font.Height"
    LayoutValue value;
    int line = 0;
};

struct LayoutObject {
    std::string name;
    std::string className;
    int line = 0;
    std::vector<LayoutProperty> properties;
    std::vector<LayoutObject> children;
};
