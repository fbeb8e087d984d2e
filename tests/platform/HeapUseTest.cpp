#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/util/HeapUse.h"

// The allocator calls sit behind a check of the C library; a check made before any C header is included
// sees nothing and quietly compiles them out.
TEST(HeapUse, CompiledInWhereTheCLibraryHasThem) {
#if defined(__GLIBC__)
    EXPECT_TRUE(Platform::HeapUse::Supported());
#else
    EXPECT_FALSE(Platform::HeapUse::Supported());
#endif
}
