// Text, text-list and JSON handles.

#include "cloud/sync/SyncState.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

struct struct_qcx_string_list
{
    std::vector<std::string> texts;
};

struct struct_qcx_json
{
    std::string text;
};

struct_qcx_string *qcx_string_new(void)
{
    return new struct_qcx_string;
}

void qcx_string_free(struct_qcx_string *string)
{
    delete string;
}

const char *qcx_string_get(const struct_qcx_string *string)
{
    return string ? string->text.c_str() : "";
}

size_t qcx_string_length(const struct_qcx_string *string)
{
    return string ? string->text.size() : 0;
}

void qcx_string_set(struct_qcx_string *string, const char *utf8)
{
    if (!string)
        return;
    string->valid = utf8 != nullptr;
    string->text = utf8 ? utf8 : "";
}

int qcx_string_valid(const struct_qcx_string *string)
{
    return string && string->valid ? 1 : 0;
}

struct_qcx_string_list *qcx_string_list_new(void)
{
    return new struct_qcx_string_list;
}

void qcx_string_list_free(struct_qcx_string_list *list)
{
    delete list;
}

void qcx_string_list_append(struct_qcx_string_list *list, const char *utf8)
{
    if (list)
        list->texts.emplace_back(utf8 ? utf8 : "");
}

int32_t qcx_string_list_count(const struct_qcx_string_list *list)
{
    return list ? static_cast<int32_t>(list->texts.size()) : 0;
}

const char *qcx_string_list_get(const struct_qcx_string_list *list, int32_t index)
{
    if (!list || index < 0 || index >= qcx_string_list_count(list))
        return nullptr;
    return list->texts[static_cast<size_t>(index)].c_str();
}

int32_t qcx_string_list_get_index_of(const struct_qcx_string_list *list, const char *utf8, int32_t start)
{
    if (!list || !utf8)
        return -1;
    for (int32_t i = start < 0 ? 0 : start; i < qcx_string_list_count(list); ++i)
        if (list->texts[static_cast<size_t>(i)] == utf8)
            return i;
    return -1;
}

struct_qcx_json *qcx_json_new(void)
{
    return new struct_qcx_json;
}

void qcx_json_free(struct_qcx_json *json)
{
    delete json;
}

const char *qcx_json_get_string(const struct_qcx_json *json)
{
    return json ? json->text.c_str() : "";
}

int qcx_json_set_string(struct_qcx_json *json, const char *utf8)
{
    if (!json)
        return QCX_FAILED;
    if (!utf8) {
        json->text.clear();
        return QCX_OK;
    }
    if (!nlohmann::json::accept(utf8))
        return QCX_FAILED;
    json->text = utf8;
    return QCX_OK;
}

namespace korvanesync {

struct_qcx_string *NewString(const char *utf8)
{
    struct_qcx_string *string = qcx_string_new();
    qcx_string_set(string, utf8);
    return string;
}

void FreeString(struct_qcx_string *&string)
{
    qcx_string_free(string);
    string = nullptr;
}

} // namespace korvanesync

char *qcx_create_text_as_quoted_printable(const char *charset, const unsigned char *bytes, size_t length)
{
    if (!charset || std::string(charset) != "UTF-8" || (!bytes && length > 0))
        return nullptr;
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = bytes[i];
        if (c >= 33 && c <= 126 && c != '=') {
            text.push_back(char(c));
        } else {
            text.push_back('=');
            text.push_back(digits[c >> 4]);
            text.push_back(digits[c & 0xf]);
        }
    }
    char *result = new char[text.size() + 1];
    std::copy(text.c_str(), text.c_str() + text.size() + 1, result);
    return result;
}

void qcx_create_text_as_quoted_printable_free(char *text)
{
    delete[] text;
}
