/*
 * Builds a url request whose param is a plain view of data the record owns: text handles, the
 * response, and the storage of the two vectors. The add methods refresh the pointers and counts
 * after each new entry, and the destructor frees the handles. The record must therefore outlive
 * every use of param.
 */
#pragma once

// A request record as the sync library fills one for the host's url table, owning its texts.

#include "cloud/sync/korvanesync.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane::test {

inline struct_qcx_string *NewText(const std::optional<std::string> &text)
{
    struct_qcx_string *handle = qcx_string_new();
    // A missing text is a handle set to null, not a null handle, so a field without a value
    // differs from one with an empty value.
    qcx_string_set(handle, text ? text->c_str() : nullptr);
    return handle;
}

struct RequestRecord
{
    struct_qcx_url_response response{0, qcx_string_new()};
    struct_qcx_url_param param{};
    std::vector<struct_qcx_http_param> fields;
    std::vector<struct_qcx_post_file_param> files;

    RequestRecord(const std::string &url, const std::string &method, const std::string &contentType = {},
                  const std::string &body = {})
    {
        param.url = NewText(url);
        param.method = NewText(method);
        param.content_type = NewText(contentType);
        param.body = NewText(body);
        param.response = &response;
        // A marker, so a test can tell a reply that was written from one that was not.
        qcx_string_set(response.body, "untouched");
    }
    ~RequestRecord()
    {
        for (struct_qcx_string *text :
             {param.url, param.method, param.content_type, param.body, response.body})
            qcx_string_free(text);
        for (auto &field : fields) {
            qcx_string_free(field.name);
            qcx_string_free(field.value);
        }
        for (auto &file : files) {
            qcx_string_free(file.field_name);
            qcx_string_free(file.file_path);
        }
    }
    // A copied param would still point at the first record's response and vectors, and both
    // destructors would free the same handles.
    RequestRecord(const RequestRecord &) = delete;
    RequestRecord &operator=(const RequestRecord &) = delete;

    void addField(const std::string &name, const std::optional<std::string> &value)
    {
        fields.push_back({NewText(name), NewText(value)});
        // Adding may move the vector's storage, so the pointer is taken again each time and not
        // just the count.
        param.post_params = fields.data();
        param.post_param_count = int32_t(fields.size());
    }
    void addFile(const std::string &name, const std::string &path)
    {
        files.push_back({NewText(name), NewText(path)});
        param.post_files = files.data();
        param.post_file_count = int32_t(files.size());
    }
    int status() const { return response.http_status_code; }
    std::string body() const { return qcx_string_get(response.body); }
};

} // namespace korvane::test
