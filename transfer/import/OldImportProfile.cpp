/*
 * Decodes an archive held in memory into a TAdmOldImportProfile, and at the end compares mapping
 * entries by id. initWithCoder creates one OldArchiveReader, has it read the header and then the
 * root object, and the reading descends from there through object, content and profile. The reader
 * shares one forward-moving position among its methods, so values have to be read in the order
 * they are stored. Back references index two tables, one of texts and one of classes and objects
 * together, which therefore have to grow in the archive's own order. Input the reader refuses
 * throws ArchiveError, which initWithCoder turns into an empty result and a message.
 */
#include "transfer/import/OldImportProfile.h"

#include <cstring>
#include <memory>

namespace {

constexpr int kArchiveStreamerVersion = 4;
constexpr char kArchiveSignature[] = "streamtyped";
constexpr unsigned char kTagInt16 = 0x81, kTagInt32 = 0x82, kTagNew = 0x84, kTagNil = 0x85, kTagEnd = 0x86;
constexpr int64_t kReferenceBase = -110; // the byte 0x92: the first table entry
// Nested objects and superclasses are read by recursion, so this bounds the stack used. A class
// counts on from the depth of its object.
constexpr int kMaxArchiveDepth = 16;

// An object of the archive once read.
struct ArchivedObject
{
    enum Kind { Text, List, Path, Mapping, Field, Profile } kind = Text;
    std::string text;
    std::vector<std::shared_ptr<ArchivedObject>> items; // a list's elements, a path's components
    ImportMapping mapping;
    ImportField field;
    std::shared_ptr<TAdmOldImportProfile> profile;
};
using ArchivedPtr = std::shared_ptr<ArchivedObject>;

// The object table's entries: classes, objects, and objects still being read (a reference to one is
// a cycle).
struct ArchiveEntry
{
    // Classes and objects are numbered in one table, so a reference has to be checked for the kind
    // of entry it lands on.
    bool isClass = false;
    // For an object, set only after its end tag has been read; until then the entry's object
    // pointer is null.
    bool complete = false;
    std::string className;
    ArchivedPtr object;
};

struct ArchiveError
{
    std::string message;
};

class OldArchiveReader
{
public:
    // The budget limits the text copied out of shared objects: an archive of 1000 bytes allows 4 *
    // 1000 + 4096 = 8096 bytes. Only a reference to the bytes is kept, so the string has to
    // outlive the reader.
    explicit OldArchiveReader(const std::string &bytes) : m_bytes(bytes), m_budget(4 * bytes.size() + 4096) {}

    // Has to run before rootObject, as it moves the position to the first typed value: 04, 0B with
    // its eleven letters and 81 E8 03 take 1 + 12 + 3 = 16 bytes.
    void readHeader()
    {
        if (byte() != kArchiveStreamerVersion)
            fail("not a sequential archive (streamer version)");
        if (countedText() != kArchiveSignature)
            fail("not a sequential archive (signature)");
        // Read only to step over it; its value is not checked.
        integer(); // the system version
    }

    // The next top-level value, which must be an object.
    ArchivedPtr rootObject()
    {
        expectType("@");
        return object(0);
    }

private:
    [[noreturn]] void fail(const std::string &message) const
    {
        // The position is that of the next unread byte, so a wrong first byte is reported at byte
        // 1.
        throw ArchiveError{message + " at byte " + std::to_string(m_at)};
    }
    size_t left() const { return m_bytes.size() - m_at; }
    unsigned char byte()
    {
        if (left() < 1)
            fail("unexpected end of the archive");
        return static_cast<unsigned char>(m_bytes[m_at++]);
    }
    unsigned char peek() const
    {
        if (left() < 1)
            fail("unexpected end of the archive");
        return static_cast<unsigned char>(m_bytes[m_at]);
    }
    int64_t littleEndian(int size)
    {
        if (left() < static_cast<size_t>(size))
            fail("unexpected end of the archive");
        uint64_t value = 0;
        // Assembled byte by byte, so the result does not depend on the machine's byte order: E8 03
        // gives 0x03E8, 1000.
        for (int i = 0; i < size; ++i)
            value |= static_cast<uint64_t>(static_cast<unsigned char>(m_bytes[m_at + i])) << (8 * i);
        m_at += static_cast<size_t>(size);
        // Sign-extended from its width.
        const uint64_t sign = uint64_t(1) << (8 * size - 1);
        // Flipping the sign bit and subtracting it again extends the sign: FE FF is 0xFFFE, which
        // becomes 0x7FFE and then, less 0x8000, -2.
        return static_cast<int64_t>((value ^ sign) - sign);
    }
    int64_t integer()
    {
        const unsigned char b = byte();
        if (b == kTagInt16)
            return littleEndian(2);
        if (b == kTagInt32)
            return littleEndian(4);
        // The remaining bytes of this range are tags, so a nil or an end tag met where a number
        // belongs is refused instead of being read as a negative number.
        if (b >= 0x80 && b < 0x92)
            fail("an unknown integer form");
        return static_cast<signed char>(b);
    }
    // A count or length: not negative and not more than the bytes left, each item taking one at least.
    size_t count()
    {
        const int64_t n = integer();
        // The comparison is made unsigned only after negative values are ruled out. It keeps the
        // substr and the advance in countedText inside the archive; zero is accepted and gives an
        // empty text.
        if (n < 0 || static_cast<uint64_t>(n) > left())
            fail("a length or count beyond the archive's end");
        return static_cast<size_t>(n);
    }
    std::string countedText()
    {
        const size_t n = count();
        std::string text = m_bytes.substr(m_at, n);
        m_at += n;
        return text;
    }
    size_t reference(std::size_t tableSize)
    {
        // Undoes the table offset: byte 0x92 reads as -110 and gives index 0, 0xFF gives 109, 0x00
        // gives 110 and 0x7F gives 237. Higher indexes need the two-byte or four-byte form.
        const int64_t index = integer() - kReferenceBase;
        if (index < 0 || static_cast<uint64_t>(index) >= tableSize)
            fail("a reference to nothing read before");
        return static_cast<size_t>(index);
    }
    // A shared text: new, or an earlier one.
    std::string sharedText()
    {
        if (peek() == kTagNew) {
            ++m_at;
            // Only a text written out in full joins the table; a reference adds nothing, or later
            // indexes would shift.
            m_texts.push_back(countedText());
            return m_texts.back();
        }
        if (peek() == kTagNil)
            fail("a missing type or class name");
        return m_texts[reference(m_texts.size())];
    }
    void expectType(const char *type)
    {
        const std::string found = sharedText();
        if (found != type)
            fail("the type `" + found + "' where `" + type + "' belongs");
    }
    char character(const char *type = "c")
    {
        expectType(type);
        // Taken as a raw byte, not through integer(), because a character may have the same value
        // as a tag.
        return static_cast<char>(byte());
    }
    int64_t integerValue(const char *type)
    {
        expectType(type);
        return integer();
    }
    // A class: its name; its superclasses are read and passed over.
    std::string classOf(int depth)
    {
        if (depth > kMaxArchiveDepth)
            fail("classes nested too deep");
        const unsigned char b = peek();
        if (b == kTagNew) {
            ++m_at;
            const size_t index = m_objects.size();
            // The entry is reserved before the name and superclass are read, so that a class gets
            // a lower index than its superclass.
            m_objects.push_back({true, false, {}, nullptr});
            const std::string name = sharedText();
            // Reached by index, since reading further classes can grow the vector and would
            // invalidate a reference held across that.
            m_objects[index].className = name;
            integer(); // the class version
            if (peek() == kTagNil)
                ++m_at;
            else
                classOf(depth + 1);
            m_objects[index].complete = true;
            return name;
        }
        const ArchiveEntry &entry = m_objects[reference(m_objects.size())];
        if (!entry.isClass)
            fail("an object where a class belongs");
        return entry.className;
    }
    // Gives null for nil and the same shared object for a repeated reference. The nil tag is
    // tested first because integer() would refuse it.
    ArchivedPtr object(int depth)
    {
        if (depth > kMaxArchiveDepth)
            fail("objects nested too deep");
        const unsigned char b = peek();
        if (b == kTagNil) {
            ++m_at;
            return nullptr;
        }
        if (b != kTagNew) {
            const ArchiveEntry &entry = m_objects[reference(m_objects.size())];
            if (entry.isClass)
                fail("a class where an object belongs");
            // The entry exists from the object's start but holds no object until its end, so a
            // reference from within its own values is caught here.
            if (!entry.complete)
                fail("an object that refers to itself");
            return entry.object;
        }
        ++m_at;
        // The object takes its index before its class does: for a first object this is 0, its
        // class gets 1 and a newly named superclass 2.
        const size_t index = m_objects.size();
        m_objects.push_back({false, false, {}, nullptr});
        const std::string name = classOf(depth + 1);
        ArchivedPtr read = content(name, depth);
        // The end tag confirms that content consumed exactly the values stored for this object.
        if (byte() != kTagEnd)
            fail("an object of class `" + name + "' without its end");
        m_objects[index].object = read;
        m_objects[index].complete = true;
        return read;
    }
    // Texts are copied out of shared objects: the copies together stay within a few times the
    // archive's size, however often one object is referred to.
    const std::string &charged(const std::string &copy)
    {
        // Checked before the subtraction, as the unsigned budget would otherwise wrap round to a
        // huge value.
        if (copy.size() > m_budget)
            fail("texts referred to more often than the archive's size allows");
        m_budget -= copy.size();
        return copy;
    }
    // A nil object reads as an empty text, so callers cannot tell the two apart.
    std::string text(int depth)
    {
        ArchivedPtr found = objectValue(depth);
        if (!found)
            return std::string();
        if (found->kind != ArchivedObject::Text)
            fail("an object where a text belongs");
        return charged(found->text);
    }
    ArchivedPtr objectValue(int depth)
    {
        expectType("@");
        // The depth grows here, for each object held as a value of another one.
        return object(depth + 1);
    }
    // Elements of a list or components of a path: "i" count, then "@" each.
    std::vector<ArchivedPtr> elements(int depth)
    {
        const int64_t n = integerValue("i");
        // An element takes at least one byte, so a count above the bytes left cannot be met and is
        // refused before the loop starts.
        if (n < 0 || static_cast<uint64_t>(n) > left())
            fail("a count beyond the archive's end");
        std::vector<ArchivedPtr> items;
        for (int64_t i = 0; i < n; ++i)
            items.push_back(objectValue(depth));
        return items;
    }
    // Reads the values between an object's class and its end tag. Each call moves the position, so
    // the statements of a branch follow the stored order and cannot be swapped.
    ArchivedPtr content(const std::string &className, int depth)
    {
        auto read = std::make_shared<ArchivedObject>();
        if (className == "NSString" || className == "NSMutableString") {
            expectType("+");
            read->text = countedText();
        } else if (className == "NSArray" || className == "NSMutableArray") {
            read->kind = ArchivedObject::List;
            read->items = elements(depth);
        } else if (className == "NonFlattenPath") {
            read->kind = ArchivedObject::Path;
            read->items = elements(depth);
            // Checked once here so that profile() can use each component's text without testing
            // for null or another kind.
            for (const ArchivedPtr &component : read->items)
                if (!component || component->kind != ArchivedObject::Text)
                    fail("a path component that is not a text");
        } else if (className == "ImportMapping") {
            read->kind = ArchivedObject::Mapping;
            read->mapping.targetFieldName = text(depth);
            read->mapping.sourceFieldName = text(depth);
            read->mapping.targetFieldNameId = integerValue("q");
            read->mapping.sourceFieldNameId = integerValue("q");
            // The cast loses nothing, because integer() reads at most four signed bytes.
            read->mapping.targetFieldType = static_cast<int32_t>(integerValue("i"));
        } else if (className == "ImportField") {
            read->kind = ArchivedObject::Field;
            read->field.name = text(depth);
            read->field.type = text(depth);
            read->field.length = integerValue("q");
        } else if (className == "TAdmImportProfile") {
            read->kind = ArchivedObject::Profile;
            read->profile = std::make_shared<TAdmOldImportProfile>(profile(depth));
        } else {
            fail("an object of the unknown class `" + className + "'");
        }
        return read;
    }
    TAdmOldImportProfile profile(int depth)
    {
        TAdmOldImportProfile p;
        p.fileTypeID = integerValue("q");
        p.filePath = text(depth);
        // One type string covers both numbers, so they are read with integer(), which expects no
        // type of its own.
        expectType("{_NSRange=QQ}");
        p.rowsRangeLocation = static_cast<uint64_t>(integer());
        p.rowsRangeLength = static_cast<uint64_t>(integer());
        p.fieldDelimiter = character();
        p.m_cFloatingPoint = character();
        p.m_cThousandsDelimiter = character();
        p.m_cDateDelimiter = character();
        p.m_cTimeDelimiter = character();
        p.m_fFourDigitYear = character();
        // Here too a single type string stands before all three bytes.
        expectType("[3c]");
        for (char &c : p.m_acDateFormat)
            c = static_cast<char>(byte());
        p.fToNewTable = character();
        // A nil table name is accepted and leaves tableName empty.
        if (ArchivedPtr table = objectValue(depth)) {
            if (table->kind == ArchivedObject::Text)
                p.tableName = {table->text};
            else if (table->kind == ArchivedObject::Path)
                for (const ArchivedPtr &component : table->items)
                    p.tableName.push_back(charged(component->text));
            else
                fail("a table name that is neither a text nor a path");
        }
        if (ArchivedPtr list = objectValue(depth)) {
            if (list->kind != ArchivedObject::List)
                fail("a field mapping that is not a list");
            // The kind of each entry decides which vector it joins; a nil list leaves both empty.
            for (const ArchivedPtr &entry : list->items) {
                if (entry && entry->kind == ArchivedObject::Mapping) {
                    // Called only to count against the budget; push_back makes the copy. A
                    // repeated entry can cost the archive two bytes, its type and its reference,
                    // yet gets copied whole each time.
                    charged(entry->mapping.targetFieldName);
                    charged(entry->mapping.sourceFieldName);
                    p.mappings.push_back(entry->mapping);
                } else if (entry && entry->kind == ArchivedObject::Field) {
                    charged(entry->field.name);
                    charged(entry->field.type);
                    p.fields.push_back(entry->field);
                } else
                    fail("a field mapping entry of another kind");
            }
        }
        p.stringQuote = text(depth);
        return p;
    }

    const std::string &m_bytes;
    size_t m_at = 0;
    size_t m_budget;
    std::vector<std::string> m_texts;
    std::vector<ArchiveEntry> m_objects;
};

} // namespace

std::optional<TAdmOldImportProfile> TAdmOldImportProfile::initWithCoder(const std::string &bytes,
                                                                        std::string *error)
{
    try {
        OldArchiveReader reader(bytes);
        reader.readHeader();
        ArchivedPtr root = reader.rootObject();
        // The root may be nil or an object of another known class; both are refused before profile
        // is dereferenced.
        if (!root || root->kind != ArchivedObject::Profile)
            throw ArchiveError{"the root object is not an import profile"};
        return *root->profile;
    } catch (const ArchiveError &e) {
        // The caller may pass null when it does not want the reason; on success *error is left as
        // it was.
        if (error)
            *error = e.message;
        return std::nullopt;
    }
}

namespace {

int CompareFieldIds(int64_t a, int64_t b)
{
    // Compared instead of subtracted, since the difference of two 64-bit ids can overflow and need
    // not fit an int. Entries with the default id -1 come before those with ids from 0 up.
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

// The result is three-way, not a less-than: used directly as a std::sort predicate, -1 and 1 would
// both count as true.
int SortMappingBySourceID(const ImportMapping &a, const ImportMapping &b)
{
    return CompareFieldIds(a.sourceFieldNameId, b.sourceFieldNameId);
}

int SortMappingByTargetID(const ImportMapping &a, const ImportMapping &b)
{
    return CompareFieldIds(a.targetFieldNameId, b.targetFieldNameId);
}
