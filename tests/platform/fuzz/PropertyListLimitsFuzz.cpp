// Whatever the limits let through, libplist reads without a crash, no string or key holds a NUL
// byte, nothing nests deeper than the limit, and binary writes and reads give a list of UTF-8 text
// back.

#include "platform/PropertyListLimits.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Whether the bytes are well-formed UTF-8 (what the program's bridge writes; libplist mends other
// bytes differently on every pass).
bool IsUtf8(const char *text, size_t length)
{
    for (size_t i = 0; i < length;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t extra = c < 0x80           ? 0
                             : (c >> 5) == 0x6  ? 1
                             : (c >> 4) == 0xE  ? 2
                             : (c >> 3) == 0x1E ? 3
                                                : 4;
        if (extra == 4 || extra >= length - i + (extra == 0 ? 1 : 0))
            return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

// Walks the nodes without recursion; aborts on a NUL inside a string or key or too deep a node.
// Answers whether every string and key is UTF-8.
bool CheckNodes(plist_t root)
{
    bool utf8 = true;
    std::vector<std::pair<plist_t, int>> pending{{root, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        const plist_type type = plist_get_node_type(node);
        if ((type == PLIST_ARRAY || type == PLIST_DICT) && depth > kPlistMaxDepth)
            std::abort();
        if (type == PLIST_STRING) {
            uint64_t length = 0;
            const char *text = plist_get_string_ptr(node, &length);
            if (text && std::strlen(text) != length)
                std::abort();
            utf8 = utf8 && (!text || IsUtf8(text, length));
        } else if (type == PLIST_ARRAY) {
            for (uint32_t i = 0; i < plist_array_get_size(node); ++i)
                pending.emplace_back(plist_array_get_item(node, i), depth + 1);
        } else if (type == PLIST_DICT) {
            plist_dict_iter it = nullptr;
            char *key = nullptr;
            plist_t item = nullptr;
            plist_dict_new_iter(node, &it);
            for (plist_dict_next_item(node, it, &key, &item); item;
                 plist_dict_next_item(node, it, &key, &item)) {
                utf8 = utf8 && (!key || IsUtf8(key, std::strlen(key)));
                std::free(std::exchange(key, nullptr));
                pending.emplace_back(std::exchange(item, nullptr), depth + 1);
            }
            std::free(key);
            std::free(it);
        }
    }
    return utf8;
}

std::string Xml(plist_t root)
{
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    std::string text(xml ? xml : "", xml ? length : 0);
    plist_to_xml_free(xml);
    return text;
}

// The list written in the binary form and read back; aborts when the limits refuse what was written.
plist_t WrittenAndRead(plist_t root)
{
    char *binary = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &binary, &length);
    if (!binary || !PlistWithinLimits(binary, length))
        std::abort();
    plist_t back = nullptr;
    plist_from_bin(binary, length, &back);
    plist_to_bin_free(binary);
    return back;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    if (size > UINT32_MAX || !PlistWithinLimits(bytes, size))
        return 0;
    plist_t root = nullptr;
    if (plist_is_binary(bytes, uint32_t(size)))
        plist_from_bin(bytes, uint32_t(size), &root);
    else
        plist_from_xml(bytes, uint32_t(size), &root);
    if (!root)
        return 0;
    if (!CheckNodes(root)) {
        plist_free(root);
        return 0;
    }
    // Text in UTF-8 is written and read back whole; from the first write on, writing and reading again
    // changes nothing.
    plist_t once = WrittenAndRead(root);
    plist_t twice = once ? WrittenAndRead(once) : nullptr;
    if (!twice || Xml(twice) != Xml(once))
        std::abort();
    plist_free(twice);
    plist_free(once);
    plist_free(root);
    return 0;
}
