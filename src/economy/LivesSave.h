// The saved lives: record "Lives".
#pragma once

#include <cstdint>
#include <tuple>

#include "framework/save/ISaveObject.h"

namespace Tallowick {

class LivesSave final : public SaveRecord<LivesSave> {
public:
    static constexpr const char* SAVE_NAME = "Lives";

    int32_t livesCount = 0;
    bool infiniteLives = false;
    int64_t dateBinary = 0;
    bool firstTime = true;

    // The reference instant in UTC ticks (not stored itself): the start of the life regenerating, or the
    // end of the infinite period. Written into dateBinary before every save.
    int64_t date = 0;

    void Flush() override;

    // The stored form: UTC ticks with the local-time marker bit.
    static int64_t Encode(int64_t utcTicks);
    static int64_t Decode(int64_t binary);

    static constexpr auto Fields() {
        return std::tuple{SaveField("livesCount", &LivesSave::livesCount),
                          SaveField("infiniteLives", &LivesSave::infiniteLives),
                          SaveField("dateBinary", &LivesSave::dateBinary),
                          SaveField("firstTime", &LivesSave::firstTime)};
    }
};

}  // namespace Tallowick
