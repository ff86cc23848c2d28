// Random bytes through the JSON import's file reading (transfer/import/JsonRecordStream.cpp, plain
// C++): the pass that keeps only each array's first element accepts exactly what a whole parse
// accepts, and every list and object it notes, read back one record at a time from where it starts
// (numbers parsed or kept as written), holds what the whole parse holds there.

#include "transfer/import/JsonRecordStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string fuzzFilePath()
{
    char path[] = "/tmp/json-records-fuzz-XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0)
        close(fd);
    return path;
}

const OrderedJson *valueAt(const OrderedJson &root, const JsonTreeBuilder::Path &path)
{
    const OrderedJson *at = &root;
    for (const std::string &step : path) {
        if (step == "#" && at->is_array() && !at->empty())
            at = &at->front();
        else if (step.size() > 0 && step[0] == '.' && at->is_object() && at->contains(step.substr(1)))
            at = &(*at)[step.substr(1)];
        else
            return nullptr;
    }
    return at;
}

// Numbers kept as written, parsed as a whole parse takes them.
OrderedJson parsedNumbers(OrderedJson value)
{
    if (const std::vector<std::uint8_t> *text = JsonNumberText(value))
        return OrderedJson::parse(text->begin(), text->end());
    if (value.is_structured())
        for (auto &element : value)
            element = parsedNumbers(std::move(element));
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string path = fuzzFilePath();
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    const OrderedJson whole = OrderedJson::parse(data, data + size, nullptr, false);
    JsonFileInput input(path);
    JsonTreeBuilder skeleton(input, true);
    const bool read = input.parseValue(skeleton, true);
    const bool tooDeep = skeleton.error.rfind("The document nests", 0) == 0;
    if (whole.is_discarded() == read && !tooDeep)
        __builtin_trap();
    if (!read)
        return 0;
    for (const auto &[where, start] : skeleton.starts) {
        const OrderedJson *expected = valueAt(whole, where);
        if (!expected)
            __builtin_trap();
        for (const bool asWritten : {false, true}) {
            JsonRecordStream stream(path, start, expected->is_object(), asWritten);
            OrderedJson records = OrderedJson::array();
            for (OrderedJson record; stream.next(record);)
                records.push_back(parsedNumbers(std::move(record)));
            if (!stream.error().empty())
                __builtin_trap();
            if (expected->is_object() ? records.size() != 1 || records[0] != *expected : records != *expected)
                __builtin_trap();
        }
    }
    return 0;
}
