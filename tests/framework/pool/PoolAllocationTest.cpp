// Taking and returning from a warm pool must not touch the heap. Counted through the sanitizer's
// allocator hooks, so the check runs in sanitizer builds (the test build) and is skipped elsewhere.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

#include "PoolTestSupport.h"
#include "framework/pool/Pool.h"
#include "framework/pool/PoolMultiple.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
#define TW_COUNT_ALLOCATIONS 1
#endif

using namespace Tallowick;
using namespace PoolTesting;
using Platform::GameObject;

namespace {

std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

[[maybe_unused]] void OnMalloc(const volatile void*, std::size_t) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}
[[maybe_unused]] void OnFree(const volatile void*) {}

template <class F>
int CountAllocations(F&& f) {
#if TW_COUNT_ALLOCATIONS
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    EXPECT_TRUE(installed);
#endif
    allocations = 0;
    counting = true;
    f();
    counting = false;
    return allocations.load();
}

using PoolAllocationTest = PoolFixture;

}  // namespace

TEST_F(PoolAllocationTest, WarmTakesAndReturnsAllocateNothing) {
#if !TW_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs the sanitizer build";
#endif
    Pool pool(BareTemplate("Screw"));
    pool.CreatePoolObjects(64);
    for (int i = 0; i < 63; ++i)
        pool.GetPooledObject();  // the scan walks past these every time
    PoolMultiple multiple({{BareTemplate("A"), 1}, {BareTemplate("B"), 3}}, "Mixed");
    multiple.CreatePoolObjects(4);

    const int made = CountAllocations([&] {
        for (int i = 0; i < 1000; ++i) {
            GameObject* o = pool.GetPooledObject();
            o->SetActive(false);
            GameObject* m = multiple.GetPooledObject();
            m->SetActive(false);
        }
        pool.ReturnToPoolEverything(false);
    });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(pool.PooledObjects().size(), 64u);
}
