/*
 * Judges raw property-list bytes without building any values, so that PlistFromData can refuse
 * them before libplist parses them. The first eight bytes choose the path: XML text is scanned
 * once for container tags, while a binary list has its trailer and offset table checked and its
 * containers walked from the top object. In the binary path the order matters, because the later
 * steps index the data through m_offsets without checking the offsets again.
 */
#include "platform/PropertyListLimits.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// ---- XML: a NUL byte anywhere is no XML; nesting counts <array> and <dict> elements ---------------

// Position after the first occurrence of end at or after from, or npos.
size_t After(std::string_view text, size_t from, std::string_view end)
{
    const size_t at = text.find(end, from);
    return at == std::string_view::npos ? at : at + end.size();
}

bool XmlWithinLimits(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos)
        return false;
    int depth = 0;
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--")) {
            // Tags inside a comment or CDATA section are not elements, so the scan jumps past it.
            // If it is never closed, at becomes npos, the next find answers npos too and the loop
            // ends.
            at = After(text, at, "-->");
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            at = After(text, at, "]]>");
            continue;
        }
        const size_t close = text.find('>', at);
        if (close == std::string_view::npos)
            break;
        // The text between the angle brackets: "</array>" gives "/array", an ending tag named
        // "array", and "<dict/>" gives "dict/", which opens and closes at once and so leaves the
        // depth alone.
        const std::string_view tag = text.substr(at + 1, close - at - 1);
        at = close + 1;
        const bool ending = tag.starts_with('/');
        const std::string_view name = tag.substr(ending ? 1 : 0, 5);
        const bool container = name.starts_with("array") || name.starts_with("dict");
        if (!container || tag.ends_with('/'))
            continue;
        depth += ending ? -1 : 1;
        if (depth > kPlistMaxDepth)
            return false;
    }
    return true;
}

// ---- binary: "bplist00", the objects, an offset table and a 32-byte trailer ----------------------

class BinaryList
{
public:
    BinaryList(const uint8_t *data, size_t size, bool nulInValues)
        : m_data(data), m_size(size), m_nulInValues(nulInValues)
    {
    }

    bool withinLimits()
    {
        // The 8-byte header and the 32-byte trailer are the least a list can have; with fewer
        // bytes the trailer pointer could land before the data.
        if (m_size < 8 + 32)
            return false;
        const uint8_t *trailer = m_data + m_size - 32;
        // Bytes 6 and 7 of the trailer give the width of a table offset and of an object
        // reference. Three 8-byte numbers follow at 8, 16 and 24: the object count, the top
        // object's index and the table's position.
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        uint64_t count = 0, top = 0, table = 0;
        if (!number(size_t(trailer - m_data) + 8, 8, &count) ||
            !number(size_t(trailer - m_data) + 16, 8, &top) ||
            !number(size_t(trailer - m_data) + 24, 8, &table))
            return false;
        // The order keeps the arithmetic valid: the width is known to be non-zero before the
        // division, and table to be inside the data before the subtraction. Dividing avoids a
        // product that could overflow. With 100 bytes, a table at 60 and 1-byte offsets, at most
        // 40 objects pass, which also bounds the resize below.
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8 || top >= count ||
            table >= m_size || count > (m_size - table) / m_offsetSize)
            return false;
        m_offsets.resize(size_t(count));
        for (size_t i = 0; i < m_offsets.size(); ++i) {
            // Each offset must point inside the data, so the marker byte of an object can be read
            // later without another check.
            if (!number(size_t(table) + i * m_offsetSize, m_offsetSize, &m_offsets[i]) ||
                m_offsets[i] >= m_size)
                return false;
            if (!m_nulInValues && !stringWithoutNul(size_t(m_offsets[i])))
                return false;
        }
        return heightWithinLimit(size_t(top));
    }

private:
    // A big-endian unsigned number of width bytes at offset.
    bool number(size_t offset, size_t width, uint64_t *out) const
    {
        // Written as a subtraction because offset + width could wrap around and seem to fit.
        if (width > 8 || offset > m_size || width > m_size - offset)
            return false;
        uint64_t value = 0;
        for (size_t i = 0; i < width; ++i)
            value = (value << 8) | m_data[offset + i];
        *out = value;
        return true;
    }

    // The element count of the object at offset and where its body starts.
    bool countOf(size_t offset, uint64_t *count, size_t *body) const
    {
        // The low four bits hold a short count and 0xF announces a longer one. 0x53 is a string of
        // 3; 0x5F 0x10 0x20 is a string of 32 whose body starts three bytes after the marker.
        const uint8_t marker = m_data[offset];
        *body = offset + 1;
        *count = marker & 0x0f;
        if (*count != 0x0f)
            return true;
        // The count follows as an integer object: 0x1N and 2^N bytes.
        if (*body >= m_size || (m_data[*body] & 0xf0) != 0x10 || (m_data[*body] & 0x0f) > 3)
            return false;
        const size_t width = size_t(1) << (m_data[*body] & 0x0f);
        if (!number(*body + 1, width, count))
            return false;
        *body += 1 + width;
        return true;
    }

    bool stringWithoutNul(size_t offset) const
    {
        const uint8_t kind = m_data[offset] >> 4;
        if (kind != 0x5 && kind != 0x6 && kind != 0x7)
            return true;
        uint64_t count = 0;
        size_t body = 0;
        if (!countOf(offset, &count, &body) || body > m_size)
            return false;
        // Kind 6 counts two-byte units, so 0x62 takes four bytes. One zero byte is normal there
        // (00 41 is "A"); only a unit with both bytes zero is a NUL.
        const uint64_t unit = kind == 0x6 ? 2 : 1;
        if (count > (m_size - body) / unit)
            return false;
        for (size_t i = 0; i < count; ++i) {
            if (m_data[body + i * unit] == 0 && (unit == 1 || m_data[body + i * unit + 1] == 0))
                return false;
        }
        return true;
    }

    bool isContainer(size_t object) const
    {
        // The high four bits give the kind: 0xA is an array, 0xC a set and 0xD a dictionary.
        const uint8_t kind = m_data[size_t(m_offsets[object])] >> 4;
        return kind == 0xA || kind == 0xC || kind == 0xD;
    }

    // The containers a container refers to; false when its references lie outside.
    bool children(size_t object, std::vector<size_t> *out) const
    {
        out->clear();
        const size_t offset = size_t(m_offsets[object]);
        const uint8_t kind = m_data[offset] >> 4;
        if (!isContainer(object))
            return true;
        uint64_t count = 0;
        size_t body = 0;
        if (!countOf(offset, &count, &body) || body > m_size)
            return false;
        if (kind == 0xD) {
            // Keeps the doubling from wrapping to a small number. A dictionary counts pairs: 0xD2
            // has four references, two keys and then two values.
            if (count > UINT64_MAX / 2)
                return false;
            count *= 2;
        }
        if (count > (m_size - body) / m_refSize)
            return false;
        for (size_t i = 0; i < count; ++i) {
            uint64_t ref = 0;
            // A reference is an index into the offset table, so it has to be below the object
            // count before it is used.
            if (!number(body + i * m_refSize, m_refSize, &ref) || ref >= m_offsets.size())
                return false;
            // A dictionary's keys come first; a key is read without its length, so it never holds a NUL.
            if (kind == 0xD && i < count / 2 && !stringWithoutNul(size_t(m_offsets[size_t(ref)])))
                return false;
            // Only containers are collected, since other objects cannot add depth or close a
            // cycle.
            if (isContainer(size_t(ref)))
                out->push_back(size_t(ref));
        }
        return true;
    }

    // Depth first without recursion; each object's height is known once its children are done.
    bool heightWithinLimit(size_t top)
    {
        // Open means the object is on the current path, Done that everything below it has been
        // walked. A container shared by many parents is therefore walked once, not once for each
        // way to reach it.
        enum State : uint8_t { Unseen, Open, Done };
        std::vector<State> state(m_offsets.size(), Unseen);
        std::vector<int> height(m_offsets.size(), 0);
        struct Frame
        {
            size_t object;
            std::vector<size_t> children;
            size_t next = 0;
        };
        // Stands in for the call stack, so deeply nested data cannot exhaust the real one; its
        // size is the current depth.
        std::vector<Frame> path;
        const auto open = [&](size_t object) {
            Frame frame{object, {}};
            if (!children(object, &frame.children))
                return false;
            state[object] = Open;
            path.push_back(std::move(frame));
            return int(path.size()) <= kPlistMaxDepth;
        };
        if (!open(top))
            return false;
        while (!path.empty()) {
            // The reference is only good until path changes: open may reallocate the vector, so
            // frame is not used after that call.
            Frame &frame = path.back();
            if (frame.next == frame.children.size()) {
                state[frame.object] = Done;
                // Worked out before pop_back, which destroys the frame.
                const int done = height[frame.object] + 1;
                path.pop_back();
                if (!path.empty() && height[path.back().object] < done)
                    height[path.back().object] = done;
                continue;
            }
            const size_t child = frame.children[frame.next++];
            // The child is one of its own ancestors, as when an array lists itself; following it
            // would never end.
            if (state[child] == Open)
                return false;
            if (state[child] == Done) {
                if (int(path.size()) + height[child] > kPlistMaxDepth)
                    return false;
                if (height[frame.object] < height[child] + 1)
                    height[frame.object] = height[child] + 1;
                continue;
            }
            if (!open(child))
                return false;
        }
        return true;
    }

    // Borrowed from the caller, whose buffer must outlive this object.
    const uint8_t *m_data;
    size_t m_size;
    size_t m_offsetSize = 0, m_refSize = 0;
    std::vector<uint64_t> m_offsets;
    bool m_nulInValues;
};

} // namespace

bool PlistWithinLimits(const char *data, size_t size, bool nulInValues)
{
    // Data shorter than the header, or without it, is judged as XML. Text with no tags passes here
    // and is left for libplist to parse or reject.
    if (size >= 8 && std::memcmp(data, "bplist00", 8) == 0)
        return BinaryList(reinterpret_cast<const uint8_t *>(data), size, nulInValues).withinLimits();
    return XmlWithinLimits(std::string_view(data, size));
}
