/*
 * Reads JSON from a file piece by piece, so that an array's records can be handled one at a time.
 * JsonFileInput supplies buffered bytes with a known file offset, and JsonTreeBuilder turns parser
 * events into a tree. In its first-only form the builder keeps one element per array and notes
 * where containers start. JsonRecordStream begins at such a start and builds a complete tree for
 * each record.
 */
#include "transfer/import/JsonRecordStream.h"

#include <algorithm>

namespace {

constexpr size_t kJsonInputBuffer = 1 << 16;
const char *const kJsonArrayStep = "#";
constexpr std::uint64_t kNumberAsWrittenSubtype = 'N';

} // namespace

// The digits are stored as tagged binary, because a conversion to double would lose their form:
// 1.10 would come back as 1.1. JsonNumberText recognises the tag and answers null for other
// values.
OrderedJson JsonNumberAsWritten(const std::string &text)
{
    return OrderedJson::binary(std::vector<std::uint8_t>(text.begin(), text.end()), kNumberAsWrittenSubtype);
}

const std::vector<std::uint8_t> *JsonNumberText(const OrderedJson &value)
{
    if (!value.is_binary())
        return nullptr;
    const OrderedJson::binary_t &data = value.get_binary();
    return data.has_subtype() && data.subtype() == kNumberAsWrittenSubtype ? &data : nullptr;
}

// One byte more than a read can fill, for the byte that atEnd carries over.
JsonFileInput::JsonFileInput(const std::string &path)
    : m_file(std::fopen(path.c_str(), "rb")), m_buffer(kJsonInputBuffer + 1)
{
}

JsonFileInput::~JsonFileInput()
{
    if (m_file)
        std::fclose(m_file);
}

bool JsonFileInput::seek(long offset)
{
    m_len = m_pos = 0;
    m_base = offset;
    return m_file && std::fseek(m_file, offset, SEEK_SET) == 0;
}

bool JsonFileInput::atEnd()
{
    if (m_pos < m_len)
        return false;
    if (!m_file)
        return true;
    // The last byte stays in front, so that it can be given back.
    size_t kept = 0;
    if (m_len > 0) {
        m_buffer[0] = m_buffer[m_len - 1];
        // The base moves so that offsets stay right: after a first full buffer of 65536 bytes it
        // becomes 65535 and the position 1, which is still byte 65536.
        m_base += static_cast<long>(m_len) - 1;
        kept = 1;
    }
    m_len = kept + std::fread(m_buffer.data() + kept, 1, kJsonInputBuffer, m_file);
    m_pos = kept;
    return m_pos >= m_len;
}

void JsonFileInput::skipSpace()
{
    for (char c = peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = peek())
        take();
}

OrderedJson *JsonTreeBuilder::place(OrderedJson &&value)
{
    if (m_stack.empty()) {
        root = std::move(value);
        return &root;
    }
    OrderedJson &parent = *m_stack.back();
    if (parent.is_array()) {
        // In first-only mode later elements are counted but not stored; null tells open to skip
        // the whole container.
        if (m_counts.back()++ > 0 && m_firstOnly)
            return nullptr;
        parent.push_back(std::move(value));
        return &parent.back();
    }
    *m_member = std::move(value);
    return m_member;
}

bool JsonTreeBuilder::open(OrderedJson &&container)
{
    // Depth is counted inside skipped containers as well, so the limit holds there too.
    if (++m_depth > kMaxDepth) {
        error = "The document nests deeper than " + std::to_string(kMaxDepth) + " levels.";
        return false;
    }
    // While skipping, only the nesting is counted, and close counts it back down. The stack and
    // path stay untouched until the skipped container ends.
    if (m_skipped > 0) {
        ++m_skipped;
        return true;
    }
    const bool nested = !m_stack.empty();
    const std::string step = !nested                      ? std::string()
                             : m_stack.back()->is_array() ? kJsonArrayStep
                                                          : "." + m_key;
    OrderedJson *at = place(std::move(container));
    if (!at) {
        m_skipped = 1;
        return true;
    }
    if (nested)
        m_path.push_back(step);
    // Notes the byte after the opening bracket. For {"rows":[{"id":1}]} the path ".rows" gets 9,
    // and its first element is ".rows" followed by "#".
    if (m_firstOnly)
        starts[m_path] = m_input.offset();
    m_stack.push_back(at);
    m_counts.push_back(0);
    return true;
}

bool JsonTreeBuilder::close()
{
    --m_depth;
    if (m_skipped > 0) {
        --m_skipped;
        return true;
    }
    m_stack.pop_back();
    m_counts.pop_back();
    // The root has no step of its own, so the path is always one shorter than the stack.
    if (!m_stack.empty())
        m_path.pop_back();
    return true;
}

bool JsonTreeBuilder::key(std::string &name)
{
    if (m_skipped == 0) {
        m_key = name;
        OrderedJson &object = *m_stack.back();
        if (m_firstOnly && object.contains(name)) {
            // A repeated member replaces the value before it: so do the starts noted inside that value.
            Path replaced = m_path;
            replaced.push_back("." + name);
            // The starts are sorted by path, so the replaced path and those below it are
            // neighbours and one run of erasing removes them.
            auto at = starts.lower_bound(replaced);
            while (at != starts.end() && at->first.size() >= replaced.size() &&
                   std::equal(replaced.begin(), replaced.end(), at->first.begin()))
                at = starts.erase(at);
        }
        m_member = &object[name];
    }
    return true;
}

bool JsonTreeBuilder::parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &e)
{
    error = e.what();
    return false;
}

// Searches by the node's address, not its value, so the target must belong to this very tree.
// Arrays are followed through their first element only. On success the path holds the steps;
// otherwise it is left as it came.
bool JsonTreeBuilder::pathTo(const OrderedJson &from, const OrderedJson *target, Path &path)
{
    if (&from == target)
        return true;
    if (from.is_array() && !from.empty()) {
        path.push_back(kJsonArrayStep);
        if (pathTo(from.front(), target, path))
            return true;
        path.pop_back();
    } else if (from.is_object()) {
        for (const auto &[name, member] : from.items()) {
            path.push_back("." + name);
            if (pathTo(member, target, path))
                return true;
            path.pop_back();
        }
    }
    return false;
}

JsonRecordStream::JsonRecordStream(const std::string &path, long start, bool singleObject,
                                   bool numbersAsWritten)
    : m_input(path), m_single(singleObject), m_numbersAsWritten(numbersAsWritten)
{
    // The single record is parsed from its own '{'.
    m_done = !m_input.seek(singleObject ? start - 1 : start);
}

// False means either the end or an error, and only an error sets m_error. Both end the stream for
// good.
bool JsonRecordStream::next(OrderedJson &record)
{
    if (m_done)
        return false;
    if (m_single) {
        m_done = true;
    } else {
        m_input.skipSpace();
        if (m_input.peek() == ']') {
            m_done = true;
            return false;
        }
        if (!m_first) {
            if (m_input.peek() != ',') {
                m_error = "Expected ',' or ']' at byte " + std::to_string(m_input.offset());
                m_done = true;
                return false;
            }
            m_input.take();
        }
        m_first = false;
    }
    JsonTreeBuilder builder(m_input, false, m_numbersAsWritten);
    if (!m_input.parseValue(builder, false)) {
        m_error = builder.error;
        m_done = true;
        return false;
    }
    // A number is known to end only at the byte after it.
    if (builder.root.is_number() || JsonNumberText(builder.root))
        m_input.giveBack();
    record = std::move(builder.root);
    return true;
}
