#include "standins/wire/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace standin {

namespace {

constexpr size_t kWidestText = 40;

} // namespace

std::string numberText(double value)
{
    if (value == 0)
        return "0";
    if (!std::isfinite(value))
        return std::isnan(value) ? "Nan" : (value > 0 ? "Inf" : "-Inf");
    // The 15 digits a double holds, then the decimal exponent.
    char buf[64];
    const char *end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14).ptr;
    std::string digits;
    const char *p = buf;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    int exponent = 0;
    if (p < end)
        std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const std::string sign = value < 0 ? "-" : "";
    std::string text;
    if (exponent < 0) {
        text = "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
        text = digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        text = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
               digits.substr(static_cast<size_t>(exponent) + 1);
    }
    if (sign.size() + text.size() <= kWidestText)
        return sign + text;
    // Too wide: one digit, the point, the mantissa padded with zeros to the full width, the exponent.
    const std::string power = std::string(exponent < 0 ? "E-" : "E+") + (std::abs(exponent) < 10 ? "0" : "") +
                              std::to_string(std::abs(exponent));
    std::string mantissa = digits.substr(0, 1) + "." + (digits.size() > 1 ? digits.substr(1) : "0");
    const size_t width = kWidestText - sign.size() - power.size();
    if (mantissa.size() < width)
        mantissa += std::string(width - mantissa.size(), '0');
    return sign + mantissa + power;
}

} // namespace standin
