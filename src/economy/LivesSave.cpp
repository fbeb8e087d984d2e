#include "economy/LivesSave.h"

#include "economy/LivesManager.h"

namespace Tallowick {

namespace {
constexpr uint64_t KIND_MASK = uint64_t{3} << 62;
constexpr uint64_t KIND_LOCAL = uint64_t{2} << 62;
}  // namespace

void LivesSave::Flush() {
    // A life due to be spent shortly is spent in what is written, so quitting inside the delay spends it.
    LivesManager::SettlePendingLife();
    dateBinary = Encode(date);
}

int64_t LivesSave::Encode(int64_t utcTicks) {
    return static_cast<int64_t>((static_cast<uint64_t>(utcTicks) & ~KIND_MASK) | KIND_LOCAL);
}

int64_t LivesSave::Decode(int64_t binary) {
    return static_cast<int64_t>(static_cast<uint64_t>(binary) & ~KIND_MASK);
}

}  // namespace Tallowick
