#pragma once

// Reads a multipart/form-data body as it arrives and hands each part's bytes to a sink, so that an
// upload never has to be held whole.

#include <cstddef>
#include <string>

namespace syncservice {

struct FormPart
{
    std::string name;
    std::string filename;
    bool isFile = false; // the part's disposition names a file
};

class FormPartSink
{
public:
    virtual ~FormPartSink() = default;
    virtual bool begin(const FormPart &part) = 0;
    virtual bool data(const char *bytes, size_t length) = 0;
    virtual bool end() = 0;
};

class MultipartReader
{
public:
    MultipartReader(const std::string &boundary, FormPartSink &sink);
    // False once the body is malformed or the sink refused a part.
    bool feed(const char *bytes, size_t length);
    // The closing boundary was read.
    bool finished() const { return m_state == State::Done; }

private:
    enum class State { Preamble, AfterDelimiter, Headers, Body, Done, Failed };
    bool step();
    bool startPart(const std::string &headers);

    std::string m_first;     // "--" boundary
    std::string m_delimiter; // CRLF "--" boundary
    FormPartSink &m_sink;
    std::string m_pending;
    State m_state = State::Preamble;
};

// The parameter of a header value ("form-data; name=\"a\"; filename=\"b\""), "" when missing;
// found says whether it is there at all.
std::string HeaderParameter(const std::string &value, const std::string &name, bool *found = nullptr);
// A quoted-printable text decoded ("=C3=A9" to its byte); malformed escapes stay as they are.
std::string DecodeQuotedPrintable(const std::string &text);

} // namespace syncservice
