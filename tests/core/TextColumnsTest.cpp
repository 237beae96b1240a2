#include <gtest/gtest.h>

#include "core/TextColumns.h"

TEST(TextColumns, Placeholder) {
    EXPECT_EQ(PadRight(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
}
