/*
 * Shortens amounts for display by dividing by 1000 until the value is below 1000 and appending the
 * suffix for the number of divisions. About three digits are kept, so the number of decimals
 * depends on the size of what is left.
 */
#include "economy/CurrenciesHelper.h"

#include <fmt/format.h>

#include <cmath>

namespace Tallowick {

std::string CurrenciesHelper::GetDigits(int index) {
    return index >= 0 && index < 6 ? DIGITS[index] : "";
}

std::string CurrenciesHelper::Format(long long value) {
    if (value < 1000) return std::to_string(value);
    double q = static_cast<double>(value);
    int k = 0;
    while (q >= 1000) {
        // 1500 becomes q = 1.5 with k = 1, which prints as "1.50", is trimmed to "1.5" and ends as
        // "1.5K".
        q /= 1000;
        ++k;
    }
    std::string text;
    if (q >= 100) {
        // Rounded down, since rounding 999.999 would print 1000K for 999999 instead of 999K.
        text = fmt::format("{}", static_cast<long long>(std::floor(q)));
    } else if (q >= 10) {
        text = fmt::format("{:.1f}", q);
        // Removes the point together with the zero: "12.0" becomes "12".
        if (text.back() == '0') text.resize(text.size() - 2);
    } else {
        text = fmt::format("{:.2f}", q);
        if (text.back() == '0') {
            text.pop_back();
            // Reached when both decimals were zero: "2.00" is now "2.0" and becomes "2".
            if (text.back() == '0') text.resize(text.size() - 2);
        }
    }
    return text + GetDigits(k);
}

}  // namespace Tallowick
