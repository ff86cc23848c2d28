// Fuzz input as a sequence of a dialect's words: each byte picks one, so short inputs reach deep grammar
// states that random bytes rarely form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

template <size_t N> std::string TokenSoup(const uint8_t *data, size_t size, const char *const (&words)[N])
{
    std::string text;
    for (size_t i = 0; i < size; i++) {
        text += words[data[i] % N];
        text += ' ';
    }
    return text;
}
