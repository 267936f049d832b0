#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace korvane::test
{

/** Names the instances of a table of cases after each case's `name`: its letters and
    digits, each word capitalised ("full bend up" becomes FullBendUp). */
struct CaseName
{
    template <typename Case>
    std::string operator() (const ::testing::TestParamInfo<Case>& info) const
    {
        std::string result;
        bool wordStart = true;

        for (const char* c = info.param.name; *c != 0; ++c)
        {
            const auto ch = (unsigned char) *c;

            if (std::isalnum (ch))
                result += (char) (wordStart ? std::toupper (ch) : ch);

            wordStart = ! std::isalnum (ch);
        }

        return result;
    }
};

} // namespace korvane::test
