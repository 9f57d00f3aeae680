#pragma once

#include <gtest/gtest.h>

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
auto PrintTo(const Case& param, std::ostream* out) -> decltype(void(param.name))
{
    *out << param.name;
}
}  // namespace
