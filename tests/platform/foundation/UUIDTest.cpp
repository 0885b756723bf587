/*
 * Checks the form of generated UUID texts and that one without hyphens is refused.
 */
#include "platform/foundation/UUID.h"

#include <gtest/gtest.h>

namespace {

TEST(UUID, MakesDistinctVersion4UpperCaseTexts) {
    const auto a = foundation::makeUUIDString();
    const auto b = foundation::makeUUIDString();
    EXPECT_NE(a, b);
    EXPECT_TRUE(foundation::isUUIDString(a));
    // In the 8-4-4-4-12 layout, index 14 holds the version and 19 the variant.
    EXPECT_EQ(a[14], '4');
    EXPECT_NE(std::string("89AB").find(a[19]), std::string::npos);
    EXPECT_EQ(a.find_first_of("abcdef"), std::string::npos);
    EXPECT_FALSE(foundation::isUUIDString("E621E1F8C36C495A93FC0C247A3E6E5F"));
}

}  // namespace
