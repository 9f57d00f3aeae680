#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Names each case of a table-driven test after its `name` field.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& param) const
    {
        return param.param.name;
    }
};

// Prints a case by its name wherever GoogleTest shows a parameter. It lives in the including
// file's unnamed namespace, where that file's case tables are, so lookup by argument finds it.
namespace {
template <class Case>
auto operator<<(std::ostream& out, const Case& param) -> decltype(out << param.name)
{
    return out << param.name;
}
}  // namespace
