// The order of the connection dialog's advanced databases list, as a three-way comparison.

#include "connection/AdvDatabase.h"

#include <gtest/gtest.h>

namespace {

AdvDatabase Row(const char *name, bool selected)
{
    AdvDatabase row{QString::fromLatin1(name)};
    row.selected = selected;
    return row;
}

TEST(AdvDatabaseOrder, SelectedFirstThenNamesInFinderOrderWhateverTheFlag)
{
    struct Case
    {
        const char *what;
        AdvDatabase a, b;
        int expected;
    };
    // The first two cases are one pair both ways round, so the sign must flip. As plain text "S10"
    // would sort before "S2"; compared by value, 2 comes before 10 and the result is -1.
    const Case cases[] = {
        {"a selected z before an unselected a", Row("z", true), Row("a", false), -1},
        {"the unselected one after", Row("a", false), Row("z", true), 1},
        {"both selected: by name", Row("b", true), Row("a", true), 1},
        {"digit runs by value", Row("S2", false), Row("S10", false), -1},
        {"the same row", Row("S2", true), Row("S2", true), 0},
    };
    for (const Case &c : cases)
        for (uintptr_t flag : {uintptr_t(0), uintptr_t(1)})
            EXPECT_EQ(SortAdvDatabase(c.a, c.b, flag), c.expected) << c.what << ", flag " << flag;
}

} // namespace
