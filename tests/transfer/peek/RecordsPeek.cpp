// Prints an import file's analysis (field count, names, proposed types) and its first records, read
// by the program's own readers with the options given:
//   records_peek <csv|text|xml|json> <file> [option=value ...]
// Options: names=<field-name row> from=<first record> count=<records in the window> records=<printed>
// delimiter=<c> qualifier=<c> separator=<lf|cr|crlf|auto> decimal=<c> thousands=<c> datedelimiter=<c>
// timedelimiter=<c> tag=<record tag> attributes=<0|1>. A value prints as a JSON string; NULL is an SQL NULL.

#include "transfer/import/RecordsFileReader_CSV.h"
#include "transfer/import/RecordsFileReader_JSON.h"
#include "transfer/import/RecordsFileReader_XML.h"

#include <QCoreApplication>
#include <QHash>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Turns command-line arguments into a configured reader, lets it analyse the file, then streams
// records and prints everything to standard output. main gets the reader from peekReader and sets
// its rows, characters and separator before analysisFileContent, whose field count, names and
// types the later printing relies on. The exit code is 2 for arguments not understood, 1 when
// analysis or reading reported an error, and 0 otherwise. The names here are indexed by the
// numeric field type, so their order must follow those codes.
const char *const kPeekTypeNames[] = {"none", "int",  "float", "string", "datetime",
                                      "blob", "enum", "bit",   "file",   "nstring"};

const char *peekTypeName(int32_t type)
{
    // Both bounds are tested before indexing: a negative code, or 10 and above, prints "?" instead
    // of reading outside the ten names.
    return type >= 0 && type < static_cast<int32_t>(std::size(kPeekTypeNames)) ? kPeekTypeNames[type] : "?";
}

// A value as a JSON string: quotes, backslashes and control bytes escaped, bytes that are not UTF-8
// shown as U+FFFD.
std::string peekQuoted(const char *value, uint32_t length)
{
    // Pointer and length keep embedded zero bytes in the value. Indent -1 keeps the result on one
    // line, and the replace handler stops dump from throwing on bytes that are not UTF-8.
    return OrderedJson(std::string(value, length))
        .dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

int peekUsage()
{
    // Goes to stderr, so a caller that captures standard output gets nothing but the exit code.
    std::fputs("usage: records_peek <csv|text|xml|json> <file> [option=value ...]\n", stderr);
    return 2;
}

// Answers null for an unknown format, which main turns into the usage text. The comparison is
// case-sensitive, so "CSV" is unknown.
std::unique_ptr<RecordsFileReader_Base> peekReader(const QString &format,
                                                   const QHash<QString, QString> &options)
{
    if (format == "csv" || format == "text")
        return std::make_unique<RecordsFileReader_CSV>();
    if (format == "xml") {
        auto xml = std::make_unique<RecordsFileReader_XML>();
        xml->setRecordTagName(options.value("tag"));
        xml->setIncludeTagAttributes(options.value("attributes") == "1");
        return xml;
    }
    if (format == "json") {
        auto json = std::make_unique<RecordsFileReader_JSON>();
        // The default applies only when tag is not given; "tag=" passes an empty tag.
        json->setJsonTag(options.value("tag", QStringLiteral("RECORDS")));
        return json;
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return peekUsage();
    QHash<QString, QString> options;
    for (qsizetype i = 3; i < args.size(); ++i) {
        const qsizetype eq = args[i].indexOf('=');
        // Splits at the first '=', so "delimiter==" sets '='. A missing '=' gives -1 and an empty
        // name gives 0; both are refused.
        if (eq <= 0)
            return peekUsage();
        options.insert(args[i].left(eq), args[i].mid(eq + 1));
    }
    const std::unique_ptr<RecordsFileReader_Base> reader = peekReader(args[1], options);
    if (!reader)
        return peekUsage();
    const QString path = args[2];
    reader->setSourceFileName(path);
    // Text that is not a number converts to 0, the same as leaving the option out.
    reader->setFieldNameRow(options.value("names", "0").toInt());
    reader->setRangeOfRowsToRead(options.value("from", "0").toULongLong(),
                                 options.value("count", "0").toULongLong());
    // Characters not given keep the reader's own defaults; an empty value is none.
    const std::pair<const char *, void (RecordsFileReader::*)(char)> characters[] = {
        {"delimiter", &RecordsFileReader::setFieldDelimiter},
        {"qualifier", &RecordsFileReader::setTextQualifier},
        {"decimal", &RecordsFileReader::setDecimalSeparator},
        {"thousands", &RecordsFileReader::setThousandSeparator},
        {"datedelimiter", &RecordsFileReader::setDateDelimiter},
        {"timedelimiter", &RecordsFileReader::setTimeDelimiter},
    };
    for (const auto &[name, set] : characters)
        if (options.contains(name)) {
            const QByteArray text = options.value(name).toUtf8();
            (reader.get()->*set)(text.isEmpty() ? '\0' : text[0]);
        }
    const QString separator = options.value("separator", "auto");
    const QHash<QString, int32_t> separators = {
        {"lf", kSeparatorLF}, {"cr", kSeparatorCR}, {"crlf", kSeparatorCRLF}};
    // The default argument is evaluated first, so detection reads the file even when lf, cr or
    // crlf is given. Any other word, "auto" included, takes the detected separator.
    reader->setRecordSeparator(
        separators.value(separator, RecordsFileReader_CSV::AutoDetectSeparatorForFile(path)));

    if (!reader->analysisFileContent()) {
        const QString why = reader->analysisErrorText();
        const QString error = why.isEmpty() ? reader->getLastErrorMessage() : why;
        std::printf("analysis failed: %s\n", error.toUtf8().constData());
        return 1;
    }
    std::printf("fields %u\n", reader->totalFieldsCount());
    for (uint32_t i = 0; i < reader->totalFieldsCount(); ++i) {
        const qsizetype at = static_cast<qsizetype>(i);
        // The name and type lists may be shorter than the field count; a field beyond them prints
        // an empty name or the type "none".
        const QByteArray name =
            at < reader->fieldNames().size() ? reader->fieldNames()[at].toUtf8() : QByteArray();
        const int32_t type = i < reader->fieldTypes().size() ? reader->fieldTypes()[i] : ftcNone;
        std::printf("%u %s %s\n", i + 1, name.constData(), peekTypeName(type));
    }
    const long limit = options.value("records", "10").toLong();
    reader->openStream();
    long shown = 0;
    QString recordError;
    // The limit is tested before reading, so an error in a record beyond it is not reported.
    for (; shown < limit && reader->readRecord(); ++shown) {
        // Keeps the first record error; later records do not replace it.
        if (recordError.isEmpty())
            recordError = reader->recordError();
        std::string line = "record " + std::to_string(shown + 1) + ":";
        for (uint32_t i = 0; i < reader->totalFieldsCount(); ++i) {
            const char *value = reader->columnValue(i);
            line += i ? ", " : " ";
            line += reader->columnIsNull(i)
                        ? std::string("NULL")
                        : peekQuoted(value ? value : "", value ? reader->columnLength(i) : 0);
        }
        std::puts(line.c_str());
    }
    // Taken before the stream is closed, with a record's own error preferred to the reader's last
    // one.
    const QString error = recordError.isEmpty() ? reader->getLastErrorMessage() : recordError;
    reader->closeStream();
    if (!error.isEmpty())
        std::printf("error: %s\n", error.toUtf8().constData());
    return error.isEmpty() ? 0 : 1;
}
