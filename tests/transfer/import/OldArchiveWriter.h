#pragma once

// Old saved import jobs for tests: no program on this system writes the sequential archive, so this
// writer builds one from the fields of an old job, in the layout transfer/import/OldImportProfile.h
// describes (texts and classes shared as the archiver shares them).

#include "transfer/import/OldImportProfile.h"

#include <cstdint>
#include <map>
#include <string>

class OldArchiveWriter
{
public:
    // The whole archive of a job. tableAsPath writes the table name as a path of components (else
    // as a text); a job without a quote text writes none (nil).
    static std::string archive(const TAdmOldImportProfile &job, bool tableAsPath, bool withQuote = true)
    {
        OldArchiveWriter w;
        w.m_out += '\x04';
        w.counted("streamtyped");
        w.integer(1000);
        w.type("@");
        w.beginObject("TAdmImportProfile", 1, "TAdmObject");
        w.type("q");
        w.integer(job.fileTypeID);
        w.textValue(job.filePath);
        w.type("{_NSRange=QQ}");
        w.integer(static_cast<int64_t>(job.rowsRangeLocation));
        w.integer(static_cast<int64_t>(job.rowsRangeLength));
        for (char c : {job.fieldDelimiter, job.m_cFloatingPoint, job.m_cThousandsDelimiter,
                       job.m_cDateDelimiter, job.m_cTimeDelimiter, job.m_fFourDigitYear}) {
            w.type("c");
            w.m_out += c;
        }
        w.type("[3c]");
        w.m_out.append(job.m_acDateFormat, 3);
        w.type("c");
        w.m_out += job.fToNewTable;
        w.type("@");
        if (tableAsPath) {
            w.beginObject("NonFlattenPath", 0, "NSObject");
            w.type("i");
            w.integer(static_cast<int64_t>(job.tableName.size()));
            for (const std::string &component : job.tableName)
                w.textValue(component);
            w.endObject();
        } else {
            w.text(job.tableName.empty() ? std::string() : job.tableName.back());
        }
        w.type("@");
        w.beginObject("NSArray", 0, "NSObject");
        w.type("i");
        w.integer(static_cast<int64_t>(job.mappings.size() + job.fields.size()));
        for (const ImportMapping &m : job.mappings) {
            w.type("@");
            w.beginObject("ImportMapping", 0, "NSObject");
            w.textValue(m.targetFieldName);
            w.textValue(m.sourceFieldName);
            w.type("q");
            w.integer(m.targetFieldNameId);
            w.type("q");
            w.integer(m.sourceFieldNameId);
            w.type("i");
            w.integer(m.targetFieldType);
            w.endObject();
        }
        for (const ImportField &f : job.fields) {
            w.type("@");
            w.beginObject("ImportField", 0, "NSObject");
            w.textValue(f.name);
            w.textValue(f.type);
            w.type("q");
            w.integer(f.length);
            w.endObject();
        }
        w.endObject();
        w.type("@");
        if (withQuote)
            w.text(job.stringQuote);
        else
            w.m_out += '\x85';
        w.endObject();
        return w.m_out;
    }

    // The pieces, for hand-made archives.
    void integer(int64_t v)
    {
        if (v >= -110 && v <= 127) {
            m_out += static_cast<char>(v);
        } else if (v >= INT16_MIN && v <= INT16_MAX) {
            m_out += '\x81';
            little(v, 2);
        } else {
            m_out += '\x82';
            little(v, 4);
        }
    }
    void counted(const std::string &bytes)
    {
        integer(static_cast<int64_t>(bytes.size()));
        m_out += bytes;
    }
    void type(const std::string &code) { shared(code); }
    void textValue(const std::string &value)
    {
        type("@");
        text(value);
    }
    // A new text object (each text is an object of its own, as each was in the old job).
    void text(const std::string &value)
    {
        beginObject("NSString", 1, "NSObject");
        type("+");
        counted(value);
        endObject();
    }
    void beginObject(const std::string &className, int version, const std::string &superclass)
    {
        m_out += '\x84';
        ++m_objects;
        classRef(className, version, superclass);
    }
    void endObject() { m_out += '\x86'; }
    std::string &bytes() { return m_out; }

private:
    void little(int64_t v, int size)
    {
        for (int i = 0; i < size; ++i)
            m_out += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xff);
    }
    void shared(const std::string &text)
    {
        const auto found = m_texts.find(text);
        if (found != m_texts.end()) {
            integer(found->second - 110);
            return;
        }
        m_out += '\x84';
        counted(text);
        m_texts.emplace(text, static_cast<int64_t>(m_texts.size()));
    }
    void classRef(const std::string &name, int version, const std::string &superclass)
    {
        const auto found = m_classes.find(name);
        if (found != m_classes.end()) {
            integer(found->second - 110);
            return;
        }
        m_out += '\x84';
        m_classes.emplace(name, m_objects++);
        shared(name);
        integer(version);
        if (superclass.empty())
            m_out += '\x85';
        else
            classRef(superclass, 0, superclass == "NSObject" ? std::string() : "NSObject");
    }

    std::string m_out;
    std::map<std::string, int64_t> m_texts;
    std::map<std::string, int64_t> m_classes;
    int64_t m_objects = 0; // the object table: objects and classes in the order they were written
};
