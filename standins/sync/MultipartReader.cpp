#include "standins/sync/MultipartReader.h"

#include <cctype>

namespace syncservice {

namespace {

constexpr size_t kMaxPartHeaders = 16384;

std::string Trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string HeaderParameter(const std::string &value, const std::string &name, bool *found)
{
    if (found)
        *found = false;
    size_t pos = 0;
    while (pos <= value.size()) {
        size_t end = pos;
        bool quoted = false;
        while (end < value.size() && (quoted || value[end] != ';')) {
            if (value[end] == '"')
                quoted = !quoted;
            ++end;
        }
        const std::string item = Trimmed(value.substr(pos, end - pos));
        const size_t equals = item.find('=');
        if (equals != std::string::npos && Trimmed(item.substr(0, equals)) == name) {
            std::string text = Trimmed(item.substr(equals + 1));
            if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
                text = text.substr(1, text.size() - 2);
            if (found)
                *found = true;
            return text;
        }
        pos = end + 1;
    }
    return {};
}

std::string DecodeQuotedPrintable(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out.push_back(char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

MultipartReader::MultipartReader(const std::string &boundary, FormPartSink &sink)
    : m_first("--" + boundary), m_delimiter("\r\n--" + boundary), m_sink(sink)
{
}

bool MultipartReader::feed(const char *bytes, size_t length)
{
    if (m_state == State::Failed)
        return false;
    if (m_state == State::Done)
        return true; // the epilogue is ignored
    m_pending.append(bytes, length);
    while (step()) {
    }
    return m_state != State::Failed;
}

bool MultipartReader::startPart(const std::string &headers)
{
    FormPart part;
    bool named = false;
    size_t pos = 0;
    while (pos < headers.size()) {
        size_t end = headers.find("\r\n", pos);
        if (end == std::string::npos)
            end = headers.size();
        const std::string line = headers.substr(pos, end - pos);
        const size_t colon = line.find(':');
        std::string field = line.substr(0, colon);
        for (char &c : field)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (colon != std::string::npos && field == "content-disposition") {
            const std::string value = line.substr(colon + 1);
            part.name = HeaderParameter(value, "name", &named);
            part.filename = DecodeQuotedPrintable(HeaderParameter(value, "filename", &part.isFile));
        }
        pos = end + 2;
    }
    return named && m_sink.begin(part);
}

// One step of the state machine; false when more bytes are needed (or the body is over).
bool MultipartReader::step()
{
    switch (m_state) {
    case State::Preamble: {
        const size_t at = m_pending.find(m_first);
        if (at == std::string::npos) {
            if (m_pending.size() >= m_first.size())
                m_pending.erase(0, m_pending.size() - m_first.size() + 1);
            return false;
        }
        m_pending.erase(0, at + m_first.size());
        m_state = State::AfterDelimiter;
        return true;
    }
    case State::AfterDelimiter:
        if (m_pending.size() < 2)
            return false;
        if (m_pending.compare(0, 2, "--") == 0) {
            m_state = State::Done;
            m_pending.clear();
            return false;
        }
        if (m_pending.compare(0, 2, "\r\n") != 0) {
            m_state = State::Failed;
            return false;
        }
        m_pending.erase(0, 2);
        m_state = State::Headers;
        return true;
    case State::Headers: {
        const size_t end = m_pending.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (m_pending.size() > kMaxPartHeaders)
                m_state = State::Failed;
            return false;
        }
        const bool started = startPart(m_pending.substr(0, end));
        m_pending.erase(0, end + 4);
        m_state = started ? State::Body : State::Failed;
        return started;
    }
    case State::Body: {
        const size_t at = m_pending.find(m_delimiter);
        if (at == std::string::npos) {
            // Everything but a possible start of the delimiter goes to the part now.
            if (m_pending.size() >= m_delimiter.size()) {
                const size_t ready = m_pending.size() - m_delimiter.size() + 1;
                if (!m_sink.data(m_pending.data(), ready)) {
                    m_state = State::Failed;
                    return false;
                }
                m_pending.erase(0, ready);
            }
            return false;
        }
        if (!m_sink.data(m_pending.data(), at) || !m_sink.end()) {
            m_state = State::Failed;
            return false;
        }
        m_pending.erase(0, at + m_delimiter.size());
        m_state = State::AfterDelimiter;
        return true;
    }
    case State::Done:
    case State::Failed:
        return false;
    }
    return false;
}

} // namespace syncservice
