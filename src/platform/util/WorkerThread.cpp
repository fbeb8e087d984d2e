/*
 * Frees SDL's thread-local data for whichever thread runs the destructor.
 */
#include "platform/util/WorkerThread.h"

#include <SDL.h>

namespace Platform {

WorkerThreadScope::~WorkerThreadScope() { SDL_TLSCleanup(); }

}  // namespace Platform
