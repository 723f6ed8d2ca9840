// A set of flags keeps the last value written to each index and shows them
// in ascending order of index, whether an index is one of the small ones it
// keeps as bits or one of the others it keeps in a list.

#include "host/core/flag_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace dd::host {
namespace {

using Entries = std::vector<FlagMap::value_type>;

Entries EntriesOf(const FlagMap& flags) { return Entries(flags.begin(), flags.end()); }

struct Writes {
    const char* name;
    Entries written;   // in the order written
    Entries expected;  // what the set shows, in ascending order
};

class FlagMapWrites : public ::testing::TestWithParam<Writes> {};

TEST_P(FlagMapWrites, ShowTheLastValueOfEachIndexInAscendingOrder) {
    FlagMap flags;
    for (const auto& [index, value] : GetParam().written) flags.Set(index, value);
    EXPECT_EQ(EntriesOf(flags), GetParam().expected);
    EXPECT_EQ(flags.size(), GetParam().expected.size());
    EXPECT_EQ(flags.empty(), GetParam().expected.empty());
    for (const auto& [index, value] : GetParam().expected) {
        const auto found = flags.find(index);
        ASSERT_NE(found, flags.end()) << index;
        EXPECT_EQ(found->first, index);
        EXPECT_EQ(found->second, value) << index;
        // The entry found is the one iteration reaches at the same place.
        EXPECT_EQ(Entries(found, flags.end()).front(), (FlagMap::value_type{index, value}));
    }
    EXPECT_EQ(flags.find(40), flags.end());
    FlagMap backwards;
    const auto& expected = GetParam().expected;
    for (auto it = expected.rbegin(); it != expected.rend(); ++it) backwards.Set(it->first, it->second);
    EXPECT_EQ(flags, backwards) << "the order of writing does not matter";
}

const Writes kWrites[] = {
    {"Nothing", {}, {}},
    {"ClassFlagsOfAVariable",
     {{12, true}, {0, false}, {9, true}, {1, true}},
     {{0, false}, {1, true}, {9, true}, {12, true}}},
    {"AnIndexWrittenAgainKeepsTheLastValue",
     {{3, true}, {3, false}, {70, false}, {70, true}},
     {{3, false}, {70, true}}},
    {"TheEdgesOfTheBits",
     {{63, true}, {0, true}, {64, false}, {-1, true}},
     {{-1, true}, {0, true}, {63, true}, {64, false}}},
    {"OnlyIndicesOutsideTheBits", {{1000, true}, {-5, false}, {-7, true}}, {{-7, true}, {-5, false}, {1000, true}}},
};

INSTANTIATE_TEST_SUITE_P(Sets, FlagMapWrites, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlagMap, SetsThatDifferInOneValueOrOneIndexDiffer) {
    EXPECT_NE((FlagMap{{1, true}}), (FlagMap{{1, false}}));
    EXPECT_NE((FlagMap{{1, false}}), FlagMap{});
    EXPECT_NE((FlagMap{{100, false}}), (FlagMap{{100, true}}));
    EXPECT_EQ((FlagMap{{1, true}, {2, false}}), (FlagMap{{2, false}, {1, true}}));
}

}  // namespace
}  // namespace dd::host
