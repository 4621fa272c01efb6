#include <gtest/gtest.h>

#include "lexvel/clsRecursos.h"

TEST(clsRecursos, StartsInCatalanWithStepTenThousand) {
    lexvel::clsRecursos r;
    EXPECT_EQ(r.Language(), 0);
    EXPECT_EQ(r.LangStep(), 10000);
}
