#include "mainwindow/objectlist/ListComparators.h"

#include "model/EntityKinds.h"
#include "model/TAdmConstraintDef.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmProfile.h"
#include "model/TAdmProject.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "platform/FinderCompare.h"
#include "platform/NullValue.h"

#include <QDateTime>
#include <clocale>
#include <ctime>
#include <limits>
#include <locale.h>
#include <optional>
#include <typeinfo>

namespace {

int Sign(qint64 order)
{
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

template <typename T> int Order(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

const QString *NameOf(const TAdmObject *object, QString *storage)
{
    const auto *named = dynamic_cast<const TAdmNamedObject *>(object);
    if (!named)
        return nullptr;
    *storage = named->name();
    return storage;
}

int CollateNames(const TAdmObject *a, const TAdmObject *b)
{
    QString left, right;
    return finderCompare(NameOf(a, &left), NameOf(b, &right));
}

enum class ValueClass { Missing, Null, Text, Number, Date, Other };

ValueClass ClassOf(const QVariant &value)
{
    if (!value.isValid())
        return ValueClass::Missing;
    if (IsNullValue(value))
        return ValueClass::Null;
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return ValueClass::Text;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return ValueClass::Number;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return ValueClass::Date;
    default:
        return ValueClass::Other;
    }
}

bool IsReal(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

int CompareNumbers(const QVariant &a, const QVariant &b)
{
    if (IsReal(a) || IsReal(b))
        return Order(a.toDouble(), b.toDouble());
    const bool aUnsigned = a.metaType().id() == QMetaType::ULongLong;
    const bool bUnsigned = b.metaType().id() == QMetaType::ULongLong;
    if (aUnsigned || bUnsigned) {
        // A negative signed value comes before every unsigned one.
        if (!aUnsigned && a.toLongLong() < 0)
            return -1;
        if (!bUnsigned && b.toLongLong() < 0)
            return 1;
        return Order(a.toULongLong(), b.toULongLong());
    }
    return Order(a.toLongLong(), b.toLongLong());
}

// The description text of a value; none for a missing one.
std::optional<QString> DescriptionOf(const QVariant &value)
{
    switch (ClassOf(value)) {
    case ValueClass::Missing:
        return std::nullopt;
    case ValueClass::Null:
        return QStringLiteral("<null>");
    case ValueClass::Number:
        if (value.metaType().id() == QMetaType::Bool)
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        if (IsReal(value))
            return QString::number(value.toDouble(), 'g', 17);
        return value.toString();
    case ValueClass::Date:
        return value.toDateTime().toString(Qt::ISODateWithMs);
    default:
        return value.toString();
    }
}

int CollateDescriptions(const QVariant &a, const QVariant &b)
{
    const std::optional<QString> left = DescriptionOf(a), right = DescriptionOf(b);
    return finderCompare(left ? &*left : nullptr, right ? &*right : nullptr);
}

// Values of one class that is not text, by that class's own order.
int CompareSameClass(const QVariant &a, const QVariant &b)
{
    switch (ClassOf(a)) {
    case ValueClass::Missing:
    case ValueClass::Null:
        return 0;
    case ValueClass::Number:
        return CompareNumbers(a, b);
    case ValueClass::Date:
        return Order(a.toDateTime(), b.toDateTime());
    default:
        return CollateDescriptions(a, b);
    }
}

// Values of different kinds by their description texts, two values of one kind other than text by
// that kind's own order, two texts by textOrder.
template <typename TextOrder> int CompareAsTexts(const QVariant &a, const QVariant &b, TextOrder textOrder)
{
    const ValueClass left = ClassOf(a), right = ClassOf(b);
    if (left != right)
        return CollateDescriptions(a, b);
    if (left != ValueClass::Text)
        return CompareSameClass(a, b);
    return textOrder(a.toString(), b.toString());
}

int ObjectValueRule(const QVariant &a, const QVariant &b)
{
    return CompareAsTexts(
        a, b, [](const QString &textA, const QString &textB) { return finderCompare(textA, textB); });
}

int32_t LeadingNumber(const QVariant &value)
{
    switch (ClassOf(value)) {
    case ValueClass::Number: {
        const double number = value.toDouble();
        if (number >= double(std::numeric_limits<int32_t>::max()))
            return std::numeric_limits<int32_t>::max();
        if (number <= double(std::numeric_limits<int32_t>::min()))
            return std::numeric_limits<int32_t>::min();
        return int32_t(number);
    }
    case ValueClass::Text:
        break;
    default:
        return 0;
    }
    const QString text = value.toString();
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    qint64 number = 0;
    while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9') {
        number = number * 10 + (text.at(i++).unicode() - u'0');
        if (number > qint64(std::numeric_limits<int32_t>::max()) + 1)
            break;
    }
    number = negative ? -number : number;
    if (number > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (number < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(number);
}

// The date of a text under a fixed format as a sortable number; none when it does not parse whole.
// Parsed in the "C" locale, so month names are English whatever the user's locale.
std::optional<qint64> ParsedDate(const QString &text, const char *format)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray bytes = text.toUtf8();
    struct tm parts = {};
    const locale_t previous = uselocale(cLocale);
    const char *end = strptime(bytes.constData(), format, &parts);
    uselocale(previous);
    if (!end)
        return std::nullopt;
    while (*end == ' ')
        ++end;
    if (*end)
        return std::nullopt;
    return ((((qint64(parts.tm_year) * 13 + parts.tm_mon) * 32 + parts.tm_mday) * 24 + parts.tm_hour) * 60 +
            parts.tm_min) *
               61 +
           parts.tm_sec;
}

int CompareDateTexts(const QString &textA, const QString &textB, const char *format, bool emptyFirst)
{
    if (emptyFirst && (textA.isEmpty() || textB.isEmpty()))
        return PlainTextCompare(textA, textB);
    const std::optional<qint64> dateA = ParsedDate(textA, format), dateB = ParsedDate(textB, format);
    // A text that does not parse comes after every one that does; two such texts by collation.
    if (dateA && dateB)
        return Order(*dateA, *dateB);
    if (dateA || dateB)
        return dateA ? -1 : 1;
    return finderCompare(textA, textB);
}

int CompareSignedTexts(const QString &textA, const QString &textB)
{
    // The empty text (SQL NULL) comes before every number; it has no first character to read.
    if (textA.isEmpty() || textB.isEmpty())
        return Order(!textA.isEmpty(), !textB.isEmpty());
    const bool negativeA = textA.at(0) == u'-', negativeB = textB.at(0) == u'-';
    if (negativeA != negativeB)
        return negativeA ? -1 : 1;
    if (!negativeA)
        return textA.size() != textB.size() ? Order(textA.size(), textB.size()) : finderCompare(textA, textB);
    return textA.size() != textB.size() ? Order(textB.size(), textA.size()) : finderCompare(textB, textA);
}

void Exchange(const TAdmObject *&first, const TAdmObject *&second, uintptr_t flag)
{
    if (flag)
        std::swap(first, second);
}

} // namespace

QVariant ComparedValue(const QString &text)
{
    return QVariant(text.isNull() ? QStringLiteral("") : text);
}
QVariant ComparedValue(bool flag)
{
    return QVariant(flag);
}
QVariant ComparedValue(int32_t number)
{
    return QVariant(number);
}
QVariant ComparedValue(uint32_t number)
{
    return QVariant(qint64(number));
}
QVariant ComparedValue(int64_t number)
{
    return QVariant(qint64(number));
}
QVariant ComparedValue(uint64_t number)
{
    return QVariant(quint64(number));
}
QVariant ComparedValue(double number)
{
    return QVariant(number);
}
QVariant ComparedValue(float number)
{
    return QVariant(number);
}
QVariant ComparedValue(const QDateTime &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}
QVariant ComparedValue(const QVariant &value)
{
    return value;
}

int CompareComparedValues(const QVariant &a, const QVariant &b, ComparedValueKind kind)
{
    switch (kind) {
    case ComparedValueKind::Object:
        return ObjectValueRule(a, b);
    case ComparedValueKind::Scalar:
        return CompareNumbers(a, b);
    case ComparedValueKind::NumberText:
        return Order(LeadingNumber(a), LeadingNumber(b));
    case ComparedValueKind::ShortDate:
        return CompareAsTexts(a, b, [](const QString &textA, const QString &textB) {
            return CompareDateTexts(textA, textB, "%d-%b-%y", true);
        });
    case ComparedValueKind::LongDate:
        return CompareAsTexts(a, b, [](const QString &textA, const QString &textB) {
            return CompareDateTexts(textA, textB, "%Y-%m-%d:%H:%M:%S", false);
        });
    case ComparedValueKind::SignedText:
        return CompareAsTexts(a, b, &CompareSignedTexts);
    }
    return 0;
}

int CompareObjectsByName(const TAdmObject *a, const TAdmObject *b, uintptr_t flag)
{
    Exchange(a, b, flag);
    return CollateNames(a, b);
}

int CompareObjectsByProperty(const TAdmObject *a, const TAdmObject *b, uintptr_t flag,
                             const PropertyComparison &comparison)
{
    const TAdmObject *first = a, *second = b;
    Exchange(first, second, flag);
    const bool firstMember = comparison.member(first), secondMember = comparison.member(second);
    int order = 0;
    if (firstMember && secondMember)
        order = CompareComparedValues(comparison.read(first), comparison.read(second), comparison.kind);
    else if (firstMember || secondMember)
        return firstMember ? 1 : -1;
    else
        order = SortNamedObjectBy_class(a, b, 0);
    return order ? order : CollateNames(a, b);
}

int CompareObjectsByBodyStatus(const TAdmObject *a, const TAdmObject *b, uintptr_t flag,
                               const PropertyComparison &comparison)
{
    const TAdmObject *first = a, *second = b;
    Exchange(first, second, flag);
    const bool firstMember = comparison.member(first), secondMember = comparison.member(second);
    if (firstMember != secondMember)
        return firstMember ? 1 : -1;
    int order = 0;
    if (!firstMember) {
        order = SortNamedObjectBy_class(a, b, 0);
    } else {
        const QVariant bodyA = comparison.read(first), bodyB = comparison.read(second);
        if (bodyA.isValid() != bodyB.isValid())
            return bodyA.isValid() ? 1 : -1;
        order = bodyA.isValid() ? CompareComparedValues(bodyA, bodyB, comparison.kind)
                                : SortNamedObjectBy_class(a, b, 0);
    }
    return order ? order : CollateNames(a, b);
}

int SortNamedObjectBy_class(const TAdmObject *a, const TAdmObject *b, uintptr_t flag)
{
    Exchange(a, b, flag);
    if (a && b && typeid(*a) == typeid(*b))
        return 0;
    return Order(GetTypeIdForEntity(a), GetTypeIdForEntity(b));
}

int SortNamedObjectBy_default(const TAdmObject *a, const TAdmObject *b, uintptr_t flag)
{
    if (const int byKind = SortNamedObjectBy_class(a, b, 0))
        return byKind;
    return CompareObjectsByName(a, b, flag);
}

int SortObjectInsensitivelyBy_name(const TAdmObject *a, const TAdmObject *b, uintptr_t flag)
{
    Exchange(a, b, flag);
    if (const int byKind = SortNamedObjectBy_class(a, b, 0))
        return byKind;
    QString left, right;
    const QString *nameA = NameOf(a, &left), *nameB = NameOf(b, &right);
    if (!nameA || !nameB)
        return Order(nameA != nullptr, nameB != nullptr);
    return Sign(nameA->compare(*nameB, Qt::CaseInsensitive));
}

int SortObjectInsensitivelyBy_default(const TAdmObject *a, const TAdmObject *b, uintptr_t flag)
{
    return SortObjectInsensitivelyBy_name(a, b, flag);
}

int SortProject(const TAdmObject *a, const TAdmObject *b, uintptr_t)
{
    const auto *left = dynamic_cast<const TAdmProject *>(a);
    const auto *right = dynamic_cast<const TAdmProject *>(b);
    if (!left || !right)
        return CollateNames(a, b);
    // A project is the user's own when its role says so or it has no role.
    const auto owned = [](const TAdmProject &project) {
        const QString role = project.qcxRole();
        return role.isEmpty() || role.toLower() == QLatin1String("owner");
    };
    const bool ownedA = owned(*left), ownedB = owned(*right);
    if (ownedA != ownedB)
        return ownedA ? -1 : 1;
    if (!ownedA) {
        if (const int byOwner = finderCompare(left->qcxOwnerKorvaneID(), right->qcxOwnerKorvaneID()))
            return byOwner;
    }
    return finderCompare(left->name(), right->name());
}

int SortServer(const TAdmObject *a, const TAdmObject *b, uintptr_t)
{
    const auto *left = dynamic_cast<const TAdmServer *>(a);
    const auto *right = dynamic_cast<const TAdmServer *>(b);
    if (!left || !right)
        return CollateNames(a, b);
    if (const int byOrder = Order(left->order, right->order))
        return byOrder;
    if (const int byName = finderCompare(left->name(), right->name()))
        return byName;
    return Order(left->serverType(), right->serverType());
}

int SortServerByName(const TAdmObject *a, const TAdmObject *b, uintptr_t flag)
{
    if (const int byName = CompareObjectsByName(a, b, flag))
        return byName;
    const auto *left = dynamic_cast<const TAdmServer *>(a);
    const auto *right = dynamic_cast<const TAdmServer *>(b);
    return left && right ? Order(left->serverType(), right->serverType()) : 0;
}

namespace {

template <typename Kind> int SortByHolderThenName(const TAdmObject *a, const TAdmObject *b)
{
    const auto *left = dynamic_cast<const Kind *>(a);
    const auto *right = dynamic_cast<const Kind *>(b);
    if (left && right) {
        const auto holderA = left->holder(), holderB = right->holder();
        if (holderA != holderB) {
            if (const int byHolder = CollateNames(holderA.get(), holderB.get()))
                return byHolder;
        }
    }
    return CollateNames(a, b);
}

} // namespace

int SortTable(const TAdmObject *a, const TAdmObject *b, uintptr_t)
{
    return SortByHolderThenName<TAdmTable>(a, b);
}

int SortView(const TAdmObject *a, const TAdmObject *b, uintptr_t)
{
    return SortByHolderThenName<TAdmView>(a, b);
}

int SortFunction(const TAdmObject *a, const TAdmObject *b, uintptr_t)
{
    if (const int order = SortByHolderThenName<TAdmStoredProc>(a, b))
        return order;
    const auto *left = dynamic_cast<const TAdmStoredProc *>(a);
    const auto *right = dynamic_cast<const TAdmStoredProc *>(b);
    return left && right ? finderCompare(left->param(), right->param()) : 0;
}

int SortByName(const TAdmObject *a, const TAdmObject *b, uintptr_t)
{
    return CollateNames(a, b);
}

int SortByConstraintSymbol(const TAdmObject *a, const TAdmObject *b, uintptr_t)
{
    const auto *first = dynamic_cast<const TAdmConstraintDef *>(a);
    const auto *second = dynamic_cast<const TAdmConstraintDef *>(b);
    return finderCompare(first ? &first->constraintSymbol : nullptr,
                         second ? &second->constraintSymbol : nullptr);
}

int SortImExProfile(const TAdmObject *a, const TAdmObject *b, uintptr_t)
{
    return CollateNames(a, b);
}

int SortAllBy_type(const TAdmObject *a, const TAdmObject *b, uintptr_t flag)
{
    const TAdmObject *first = a, *second = b;
    Exchange(first, second, flag);
    if (const int byType = PlainTextCompare(GetTypeNameForEntity(first), GetTypeNameForEntity(second)))
        return byType;
    return CollateNames(a, b);
}
