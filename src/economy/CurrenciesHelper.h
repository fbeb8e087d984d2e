// Short amounts for display: 1500 shows as 1.5K.
#pragma once

#include <string>

namespace Tallowick {

class CurrenciesHelper {
public:
    static constexpr const char* DIGITS[6] = {"", "K", "M", "B", "T", "Qa"};
    static std::string Format(long long value);
    static std::string GetDigits(int index);
};

}  // namespace Tallowick
