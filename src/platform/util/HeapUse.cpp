#include "platform/util/HeapUse.h"

// A C library header first: it is what defines __GLIBC__, which the test below depends on.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform::HeapUse {

bool Supported() {
#if defined(__GLIBC__)
    return true;
#else
    return false;
#endif
}

void LimitArenas() {
#if defined(__GLIBC__)
    // Two: the frame's thread and its workers rarely allocate at the same moment.
    mallopt(M_ARENA_MAX, 2);
#endif
}

void ReturnFree() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace Platform::HeapUse
