#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each case of a parameterised test by its `name` field, so that a case keeps one readable
// name from build to build, which `ctest -R` and `--gtest_filter` can pick.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return std::string(info.param.name);
    }
};
