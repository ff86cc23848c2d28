#pragma once

// The name a Java class file gives its own class ("com/example/Hello"): the constant pool is read up
// to this_class, whose class entry points at the UTF-8 name. Empty when the bytes are no class
// file. Plain C++, shared by the program and the stand-in server.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace javaclassfile {

inline std::string className(std::string_view bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t size = bytes.size();
    const auto u2 = [&](size_t at) { return at + 2 <= size ? (data[at] << 8) | data[at + 1] : -1; };
    if (size < 10 || bytes.substr(0, 4) != std::string_view("\xca\xfe\xba\xbe", 4))
        return {};
    const int count = u2(8);
    std::vector<size_t> entry(static_cast<size_t>(std::max(count, 1)), 0);
    size_t at = 10;
    for (int i = 1; i < count; ++i) {
        if (at >= size)
            return {};
        entry[static_cast<size_t>(i)] = at;
        switch (data[at]) {
        case 1: // UTF-8: its length, then the bytes
            at += 3 + static_cast<size_t>(std::max(u2(at + 1), 0));
            break;
        case 7:
        case 8:
        case 16:
        case 19:
        case 20:
            at += 3;
            break;
        case 15:
            at += 4;
            break;
        case 3:
        case 4:
        case 9:
        case 10:
        case 11:
        case 12:
        case 17:
        case 18:
            at += 5;
            break;
        case 5:
        case 6: // eight bytes that take two entries
            at += 9;
            ++i;
            break;
        default:
            return {};
        }
    }
    // The access flags, then this_class.
    const int self = u2(at + 2);
    if (self <= 0 || self >= count || entry[static_cast<size_t>(self)] == 0 ||
        data[entry[static_cast<size_t>(self)]] != 7)
        return {};
    const int nameIndex = u2(entry[static_cast<size_t>(self)] + 1);
    if (nameIndex <= 0 || nameIndex >= count || entry[static_cast<size_t>(nameIndex)] == 0)
        return {};
    const size_t name = entry[static_cast<size_t>(nameIndex)];
    const int length = u2(name + 1);
    if (data[name] != 1 || length < 0 || name + 3 + static_cast<size_t>(length) > size)
        return {};
    return std::string(bytes.substr(name + 3, static_cast<size_t>(length)));
}

} // namespace javaclassfile
