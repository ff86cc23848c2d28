#pragma once

// JSON import files read from disk in pieces: a pass over the whole file keeps only a skeleton of the
// document (each array's first element), enough to find the record list and list the member names, and
// where each kept array and object starts; the records are then parsed one at a time from there.

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using OrderedJson = nlohmann::ordered_json;

// A number kept as the file writes it: as a double it would lose the digits beyond 64-bit integers and
// of long decimals, and 1e2 would come back as 100.0. Held as binary data of its own subtype, which a
// JSON text never yields.
OrderedJson JsonNumberAsWritten(const std::string &text);
// The text of such a number; none for any other value.
const std::vector<std::uint8_t> *JsonNumberText(const OrderedJson &value);

// A file read through a buffer, counting the bytes taken; the last byte taken can be given back.
class JsonFileInput
{
public:
    explicit JsonFileInput(const std::string &path);
    ~JsonFileInput();
    JsonFileInput(const JsonFileInput &) = delete;
    JsonFileInput &operator=(const JsonFileInput &) = delete;

    bool isOpen() const { return m_file != nullptr; }
    bool seek(long offset);
    long offset() const { return m_base + static_cast<long>(m_pos); }
    bool atEnd();
    char peek() { return atEnd() ? '\0' : m_buffer[m_pos]; }
    void take() { ++m_pos; }
    void giveBack()
    {
        if (m_pos > 0)
            --m_pos;
    }
    void skipSpace();

    // The input iterator the parser reads through; a default one is the end.
    struct iterator
    {
        using iterator_category = std::input_iterator_tag;
        using value_type = char;
        using difference_type = std::ptrdiff_t;
        using pointer = const char *;
        using reference = const char &;
        JsonFileInput *input = nullptr;
        const char &operator*() const { return input->m_buffer[input->m_pos]; }
        iterator &operator++()
        {
            input->take();
            return *this;
        }
        bool operator==(const iterator &other) const { return ended() == other.ended(); }
        bool operator!=(const iterator &other) const { return !(*this == other); }
        bool ended() const { return !input || input->atEnd(); }
    };
    // Parses one value from the current position, leaving the input just after it; whole, nothing
    // but space may follow it.
    template <class Sax> bool parseValue(Sax &sax, bool whole)
    {
        return OrderedJson::sax_parse(iterator{this}, iterator{}, &sax, OrderedJson::input_format_t::json,
                                      whole);
    }

private:
    FILE *m_file = nullptr;
    std::vector<char> m_buffer;
    size_t m_len = 0;
    size_t m_pos = 0;
    long m_base = 0;
};

// Builds a value from parser events. Kept to first elements, each array holds only its first element,
// and where each kept array and object starts is noted by its path.
class JsonTreeBuilder
{
public:
    using Path = std::vector<std::string>;
    static constexpr int kMaxDepth = 512;

    // numbersAsWritten: numbers that are not 64-bit integers keep their text (JsonNumberAsWritten).
    JsonTreeBuilder(JsonFileInput &input, bool firstElementsOnly, bool numbersAsWritten = false)
        : m_input(input), m_firstOnly(firstElementsOnly), m_numbersAsWritten(numbersAsWritten)
    {
    }

    OrderedJson root;
    std::map<Path, long> starts; // the offset just past the opening bracket
    std::string error;

    // The path of a value inside root, as the starts name it.
    static bool pathTo(const OrderedJson &from, const OrderedJson *target, Path &path);

    bool null() { return add(OrderedJson(nullptr)); }
    bool boolean(bool value) { return add(OrderedJson(value)); }
    bool number_integer(OrderedJson::number_integer_t value) { return add(OrderedJson(value)); }
    bool number_unsigned(OrderedJson::number_unsigned_t value) { return add(OrderedJson(value)); }
    bool number_float(OrderedJson::number_float_t value, const std::string &text)
    {
        return add(m_numbersAsWritten ? JsonNumberAsWritten(text) : OrderedJson(value));
    }
    bool string(std::string &value) { return add(OrderedJson(std::move(value))); }
    bool binary(OrderedJson::binary_t &value) { return add(OrderedJson(std::move(value))); }
    bool start_object(std::size_t) { return open(OrderedJson::object()); }
    bool start_array(std::size_t) { return open(OrderedJson::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string &name);
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &e);

private:
    OrderedJson *place(OrderedJson &&value);
    bool add(OrderedJson &&value)
    {
        if (m_skipped == 0)
            place(std::move(value));
        return true;
    }
    bool open(OrderedJson &&container);
    bool close();

    JsonFileInput &m_input;
    bool m_firstOnly;
    bool m_numbersAsWritten;
    std::vector<OrderedJson *> m_stack;
    std::vector<size_t> m_counts; // elements met in each open array
    Path m_path;
    std::string m_key;
    OrderedJson *m_member = nullptr;
    int m_skipped = 0; // depth inside an element left out
    int m_depth = 0;
};

// The records of a list (or one object) found by the skeleton pass, parsed one by one.
class JsonRecordStream
{
public:
    // Starts at the offset just past the list's '[', or past the single record's '{'.
    JsonRecordStream(const std::string &path, long start, bool singleObject, bool numbersAsWritten = false);

    bool next(OrderedJson &record);
    long offset() const { return m_input.offset(); }
    const std::string &error() const { return m_error; }

private:
    JsonFileInput m_input;
    bool m_single;
    bool m_numbersAsWritten;
    bool m_first = true;
    bool m_done = false;
    std::string m_error;
};
