// Cascade slots: a large share of the area, one title bar apart, back to the top left before
// a child would leave the area.
#include "MdiCascade.h"

#include <gtest/gtest.h>

TEST(MdiCascadeTest, SlotsStayInsideTheArea)
{
    struct Case
    {
        QRect area;
        int index;
        QRect expected;
    };
    const Case cases[] = {
        {{0, 0, 800, 520}, 0, {0, 0, 600, 390}},
        {{0, 0, 800, 520}, 2, {48, 48, 600, 390}},
        {{0, 0, 800, 520}, 5, {120, 120, 600, 390}},
        {{0, 0, 800, 520}, 6, {0, 0, 600, 390}}, // the seventh would run past the bottom
        {{0, 0, 300, 200}, 3, {0, 0, 300, 200}}, // a small area: every child fills it
        {{10, 20, 1000, 800}, 1, {34, 44, 750, 600}},
    };
    for (const Case &c : cases) {
        const QRect slot = cascadeSlot(c.area, c.index, 24);
        EXPECT_EQ(slot, c.expected) << c.index;
        EXPECT_TRUE(c.area.contains(slot)) << c.index;
    }
}
