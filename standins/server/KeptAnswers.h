#pragma once

// A session's answers from the SYS database, kept while the dictionary is as it was when they were
// read: a statement run again and again (an import's INSERT) then asks SYS nothing. The stamp is the
// SYS connection's count of changed rows, read under the lock that guards it; every SYS write goes
// through that one connection, so any change to the dictionary moves it. Inside an open SYS
// transaction, which may yet roll back, nothing is kept.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace standin {

// The stamp of sys's current contents, or -1 when answers must not be kept.
inline int64_t dictionaryStamp(sqlite3 *sys)
{
    return sqlite3_get_autocommit(sys) ? sqlite3_total_changes64(sys) : -1;
}

template <class Answer> class KeptAnswers
{
public:
    template <class Read> Answer get(const std::string &key, int64_t stamp, Read read)
    {
        if (stamp != m_stamp) {
            m_answers.clear();
            m_stamp = stamp;
        }
        if (const auto kept = m_answers.find(key); kept != m_answers.end())
            return kept->second;
        Answer answer = read();
        if (stamp >= 0)
            m_answers.emplace(key, answer);
        return answer;
    }

private:
    std::map<std::string, Answer> m_answers;
    int64_t m_stamp = -1;
};

// The answer of a pure reading of a statement's text, kept for the next run of the same text.
template <class Key, class Answer> class LastAnswer
{
public:
    template <class Read> const Answer &get(const Key &key, Read read)
    {
        if (!m_key || *m_key != key) {
            m_answer = read();
            m_key = key;
        }
        return m_answer;
    }
    void forget() { m_key.reset(); }

private:
    std::optional<Key> m_key;
    Answer m_answer{};
};

} // namespace standin
