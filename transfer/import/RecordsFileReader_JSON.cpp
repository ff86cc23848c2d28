/*
 * Finds the list of records inside a JSON file and reads it one record at a time, so an import
 * need not hold the whole file. locateRecords parses a reduced tree, searches it for the chosen
 * tag and answers the byte position where the records start; a JsonRecordStream then reads from
 * there. Analysis takes the columns from the first record, and readRecord later looks its members
 * up by those names, so the field names must be in place before reading. Values become text in
 * setColumnFromValue, with toString for nested ones.
 */
#include "transfer/import/RecordsFileReader_JSON.h"

#include "platform/Localized.h"

#include <QFile>
#include <QLoggingCategory>
#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcJsonImport, "korvane.import.json")

// The server gets a number's digits as the file writes them.
constexpr bool kNumbersAsWritten = true;

QString kindName(const OrderedJson &value)
{
    return QString::fromLatin1(value.type_name());
}

// No tag chosen yet: either empty or the localized prompt text. locateRecords compares with the
// same prompt, so both must use the same key.
bool isPlaceholder(const QString &tag)
{
    return tag.isEmpty() || tag == Localized(QStringLiteral("chooseJsonTag"));
}

// Appends one value and a trailing ", " that toString cuts off after the last one. Strings keep
// their quotes and escapes, booleans become 1 or 0, and null becomes NULL.
void appendRendered(std::string &out, const OrderedJson &value)
{
    // Must come first: a number kept as written is held as bytes, which the type tests below do
    // not recognise as a number.
    if (const std::vector<std::uint8_t> *number = JsonNumberText(value))
        out.append(number->begin(), number->end());
    else if (value.is_string())
        out += value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
    else if (value.is_structured())
        out += toString(value);
    else if (value.is_null())
        out += "NULL";
    else if (value.is_boolean())
        out += value.get<bool>() ? "1" : "0";
    else
        out += value.dump();
    out += ", ";
}

} // namespace

// Expects an object or array; a value that is not an object is written in square brackets.
// {"a":[1,true],"b":null} gives {"a": [1, 1], "b": NULL}.
std::string toString(const OrderedJson &value)
{
    std::string out = value.is_object() ? "{" : "[";
    if (value.is_object()) {
        for (const auto &[name, member] : value.items()) {
            out += OrderedJson(name).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
            out += ": ";
            appendRendered(out, member);
        }
    } else {
        for (const OrderedJson &element : value)
            appendRendered(out, element);
    }
    // More than the opening bracket means at least one element was written, so there is a final ",
    // " to remove. An empty value gives {} or [].
    if (out.size() > 1)
        out.resize(out.size() - 2);
    out += value.is_object() ? "}" : "]";
    return out;
}

RecordsFileReader_JSON::RecordsFileReader_JSON(ImportStatementTarget *importObject)
    : RecordsFileReader_Base(importObject)
{
}

// Tests whether the file can be opened for reading; it is closed again on return.
bool RecordsFileReader_JSON::openFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

// Searches depth first for the tag and gathers in tags the distinct member names it meets. Of an
// array it looks at the first element alone. The answer points into value and is valid only as
// long as that tree.
const OrderedJson *RecordsFileReader_JSON::findValueInDict(const OrderedJson &value, const QString &tag,
                                                           QStringList &tags)
{
    if (value.is_array())
        return value.empty() ? nullptr : findValueInDict(value.front(), tag, tags);
    if (!value.is_object()) {
        if (value.is_discarded() || value.is_binary())
            qCWarning(lcJsonImport, "why??? Please Check! - type:%s", value.type_name());
        return nullptr;
    }
    const std::string key = tag.toStdString();
    const OrderedJson *result = nullptr;
    bool byName = false;
    for (const auto &[name, member] : value.items()) {
        const QString memberName = QString::fromStdString(name);
        if (!tags.contains(memberName))
            tags.append(memberName);
        // Runs before the name is compared, so the names below a matching member are gathered too.
        const OrderedJson *found = findValueInDict(member, tag, tags);
        if (name == key) {
            if (result)
                qCWarning(lcJsonImport,
                          "Found two more result with the same key! Unexpected case! please check!");
            // A member of this object beats a match found deeper, even one met earlier: for the
            // tag id, {"a":{"id":1},"id":2} answers 2. The first match by name is kept.
            if (!byName)
                result = &member;
            byName = true;
        } else if (found) {
            if (result)
                qCWarning(lcJsonImport,
                          "Found two more result with the same key! Unexpected case! please check!");
            else
                result = found;
        }
    }
    return result;
}

// Answers where the records start and whether they are a single object, refilling m_allTags on the
// way. The order of the cases below matters, as the first that fits decides. An empty result with
// no m_parserError means the file could not be opened.
std::optional<RecordsFileReader_JSON::RecordsPlace> RecordsFileReader_JSON::locateRecords(const QString &path)
{
    m_parserError.clear();
    m_allTags.clear();
    JsonFileInput input(path.toStdString());
    if (!input.isOpen())
        return std::nullopt;
    // Only each array's first element is kept: the search below looks no further, and the records
    // are parsed one at a time later.
    JsonTreeBuilder skeleton(input, true);
    if (!input.parseValue(skeleton, true)) {
        m_parserError = QString::fromStdString(skeleton.error);
        return std::nullopt;
    }
    const OrderedJson &parsed = skeleton.root;
    const OrderedJson *found = findValueInDict(parsed, m_tag, m_allTags);
    // The tree goes away on return, so the value found is turned into its path and then into the
    // position recorded for that path.
    const auto placeOf = [&](const OrderedJson *value, bool single) -> std::optional<RecordsPlace> {
        JsonTreeBuilder::Path path;
        if (!JsonTreeBuilder::pathTo(parsed, value, path))
            return std::nullopt;
        return RecordsPlace{skeleton.starts.at(path), single};
    };
    if (isPlaceholder(m_tag) && parsed.is_array())
        return placeOf(&parsed, false);
    if (found && found->is_array())
        return placeOf(found, false);
    // With the prompt still in place, an object with one member needs no choice: {"rows":[...]}
    // takes rows. With several members the user must pick a tag. An empty tag does not come this
    // way.
    if (m_tag == Localized(QStringLiteral("chooseJsonTag")) && parsed.is_object()) {
        if (parsed.size() > 1) {
            m_parserError = QStringLiteral("Too many tags at the first level. Please choose a tag!");
            return std::nullopt;
        }
        for (const auto &member : parsed)
            if (member.is_array())
                return placeOf(&member, false);
    }
    // An object under the tag is imported as one record.
    if (found && found->is_object())
        return placeOf(found, true);
    m_parserError = found ? QStringLiteral("Unexpected type %1 of tag:%2.").arg(kindName(*found), m_tag)
                          : QStringLiteral("Cannot locate the tag (%1)").arg(m_tag);
    return std::nullopt;
}

// Loads the whole list into memory, unlike the import, which streams it. It does not pass
// kNumbersAsWritten, so numbers follow the stream's default.
std::optional<OrderedJson> RecordsFileReader_JSON::getJSONList(const QString &path)
{
    const std::optional<RecordsPlace> place = locateRecords(path);
    if (!place)
        return std::nullopt;
    JsonRecordStream stream(path.toStdString(), place->start, place->single);
    OrderedJson list = OrderedJson::array();
    for (OrderedJson record; stream.next(record);)
        list.push_back(std::move(record));
    return list;
}

QStringList RecordsFileReader_JSON::loadJSONTags()
{
    // The names met are the choices even when the tag asked for is not found (the placeholder over
    // an object of several members): the user picks one of them. A file that does not parse has none.
    locateRecords(m_sFileName);
    return m_allTags;
}

// Sets the field names in the order the file writes them. With the tag rows,
// {"rows":[{"b":1,"a":2}]} has "b" at 10 and "a" at 16, so b comes first. The type array must
// already be sized, as it is just filled with ftcString.
void RecordsFileReader_JSON::orderFieldNames(const OrderedJson &firstRecord, const QByteArray &text)
{
    // Searched in the file's bytes up to the first record's end: positions in UTF-8 order the names as
    // well as in text.
    qsizetype start = text.indexOf('"' + m_tag.toUtf8() + '"');
    // Without the quoted tag in the text, the search starts at the beginning.
    start = std::max<qsizetype>(start, 0);
    std::vector<JsonKeyAndLocationPair> pairs;
    for (const auto &[name, member] : firstRecord.items()) {
        const qsizetype at = text.indexOf('"' + QByteArray::fromStdString(name) + '"', start);
        // A name not found as it stands, for instance one written with escapes in the file, sorts
        // to the end; the stable sort keeps such names in their given order.
        pairs.push_back({QString::fromStdString(name), at < 0 ? std::numeric_limits<qsizetype>::max() : at});
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.loc < b.loc; });
    m_asFieldNames.clear();
    for (const JsonKeyAndLocationPair &pair : pairs)
        m_asFieldNames.append(pair.key);
    std::fill(m_aFieldTypes.begin(), m_aFieldTypes.end(), ftcString);
}

bool RecordsFileReader_JSON::analysisFileContent()
{
    setAnalysisError(QString(), QString());
    // Checked separately because locateRecords gives no reason when the file cannot be opened.
    if (!openFile(m_sFileName)) {
        setAnalysisOpenError();
        return false;
    }
    const std::optional<RecordsPlace> place = locateRecords(m_sFileName);
    if (!m_parserError.isEmpty() || !place) {
        setAnalysisParseError(QStringLiteral("JSON"), m_parserError);
        return false;
    }
    JsonRecordStream stream(m_sFileName.toStdString(), place->start, place->single, kNumbersAsWritten);
    OrderedJson first;
    const bool any = stream.next(first);
    // A list of plain values such as [1, 2] has no fields and is refused.
    if (any && !first.is_structured()) {
        setAnalysisError(QStringLiteral("Format Error"), QStringLiteral("Unrecognised JSON format"));
        return false;
    }
    // The first record alone fixes the columns; an empty list gives 0 fields and still succeeds.
    m_nTotalFieldsCount = any ? static_cast<uint32_t>(first.size()) : 0;
    allocInternalArrays();
    if (any && first.is_object()) {
        QFile file(m_sFileName);
        // If the file cannot be read again, the text is empty and the names keep the record's own
        // order.
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.read(stream.offset()) : QByteArray();
        orderFieldNames(first, text);
    }
    return true;
}

// Locates the records afresh, so a tag changed since the analysis takes effect here. On failure
// m_records stays empty and readRecord answers false.
bool RecordsFileReader_JSON::openStream()
{
    m_sErrorMsg.clear();
    m_records.reset();
    const std::optional<RecordsPlace> place = locateRecords(m_sFileName);
    if (place)
        m_records = std::make_unique<JsonRecordStream>(m_sFileName.toStdString(), place->start, place->single,
                                                       kNumbersAsWritten);
    m_nRecordsReadSoFar = 0;
    return m_records != nullptr;
}

// Writes the value as the column's text. Strings go in without the quotes that toString gives them
// inside nested values.
void RecordsFileReader_JSON::setColumnFromValue(uint32_t index, const OrderedJson &value)
{
    if (value.is_null()) {
        // An SQL NULL, not the four letters.
        setColumnNullAtIndex(index);
        return;
    }
    QByteArray text;
    // Keeps the digits as the file has them: 1.10 stays 1.10, where a trip through a double would
    // give 1.1.
    if (const std::vector<std::uint8_t> *number = JsonNumberText(value))
        text = QByteArray(reinterpret_cast<const char *>(number->data()),
                          static_cast<qsizetype>(number->size()));
    else if (value.is_string())
        text = QByteArray::fromStdString(value.get<std::string>());
    else if (value.is_structured())
        text = QByteArray::fromStdString(toString(value));
    else if (value.is_boolean())
        text = QByteArray(value.get<bool>() ? "1" : "0");
    else if (value.is_number())
        text = QByteArray::fromStdString(value.dump());
    else
        text = QStringLiteral("Korvane cannot identify(type: %1) the value as String type")
                   .arg(kindName(value))
                   .toUtf8();
    setColumnAtIndex(index, text.constData(), static_cast<uint32_t>(text.size()));
}

bool RecordsFileReader_JSON::readRecord()
{
    OrderedJson record;
    if (!m_records || !m_records->next(record)) {
        // The end of the list and a failure both answer false; a non-empty error message tells
        // them apart.
        if (m_records && !m_records->error().empty())
            m_sErrorMsg = QString::fromStdString(m_records->error());
        return false;
    }
    clearRecord();
    if (record.is_object()) {
        // Each column holds the member it was named after: the field mapping decides where it goes.
        for (uint32_t i = 0; i < m_nTotalFieldsCount && i < static_cast<uint32_t>(m_asFieldNames.size());
             ++i) {
            // Looked up by name, so later records may order their members differently. With
            // columns a and b, {"b":2} sets column 1 and leaves column 0 as clearRecord left it.
            const auto member = record.find(m_asFieldNames[static_cast<qsizetype>(i)].toStdString());
            if (member != record.end())
                setColumnFromValue(i, *member);
        }
    }
    ++m_nRecordsReadSoFar;
    return true;
}

// Drops the stream and the error text; readRecord answers false until openStream succeeds again.
void RecordsFileReader_JSON::closeStream()
{
    m_sErrorMsg.clear();
    m_records.reset();
}
