#pragma once

// A session's statements kept by their text: an import that runs an UPDATE, a SELECT and an INSERT
// for every record finds each one's recognition and prepared form again. A session that keeps
// running new texts starts the table over rather than letting it grow.

#include <cstddef>
#include <string>
#include <unordered_map>

namespace standin {

template <class Entry> class KeptByText
{
public:
    Entry *find(const std::string &text)
    {
        const auto kept = m_entries.find(text);
        return kept == m_entries.end() ? nullptr : &kept->second;
    }
    void keep(const std::string &text, Entry entry)
    {
        if (m_entries.size() >= kLimit && !m_entries.count(text))
            m_entries.clear();
        m_entries.insert_or_assign(text, std::move(entry));
    }
    void forget(const std::string &text) { m_entries.erase(text); }
    void clear() { m_entries.clear(); }

private:
    static constexpr size_t kLimit = 16;
    std::unordered_map<std::string, Entry> m_entries;
};

} // namespace standin
