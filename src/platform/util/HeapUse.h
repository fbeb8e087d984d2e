// How the process's heap gives memory back: fewer malloc arenas, and free pages returned after bursts.
#pragma once

namespace Platform::HeapUse {

// Caps the allocator's arenas before threads start: each thread's arena otherwise keeps what the thread
// freed (start-up workers, the graphics driver's threads) resident for the rest of the run.
void LimitArenas();
// Hands free heap pages back to the system; for the end of a burst of temporary allocations (loading).
void ReturnFree();
// False where the C library offers neither (both calls then do nothing).
bool Supported();

}  // namespace Platform::HeapUse
