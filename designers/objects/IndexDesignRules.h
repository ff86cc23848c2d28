#pragma once

// The rules the index designer's form follows, without a widget: the type titles and numbers, the
// types a server offers, which controls a type enables, the values the option controls write into
// the working copy, the key grid's columns, the drop arithmetic of its rows, and the catalog
// statements behind its lists.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class FormatContext;

// Index type numbers of the type pop-up.
enum IndexDesignType : int32_t {
    kIndexTypeNonUnique = 1,
    kIndexTypeUnique = 2,
    kIndexTypeBitmap = 5,
    kIndexTypeDomain = 6,
    kIndexTypeCluster = 7,
    kIndexTypeNone = 254, // a title that names no index type
};

// Server versions the form depends on.
constexpr int32_t kIndexVersionCompress = 81000;
constexpr int32_t kIndexVersionDomain = 81600;
constexpr int32_t kIndexVersionBitmapJoin = 90000;
constexpr int32_t kIndexVersionNoComputeStatistics = 100000;
constexpr int32_t kIndexVersionVisibility = 110000;

// "Unknown" for a number without a title.
QString OracleIndexTypeTitleFromTAdmIndexType(int32_t type);
// Exact and case-sensitive; kIndexTypeNone for any other text.
int32_t TAdmIndexTypeFromOracleIndexTypeTitle(const QString &title);
// The type pop-up's items on a server of that version.
QStringList IndexTypeTitlesForVersion(int32_t version);

// Which option controls a type enables (the form lays itself out from this).
struct IndexControlStates
{
    bool tablespace = true;
    bool compressBox = true;
    bool compressField = true;
    bool parallelField = true;
    bool reverse = true;
    bool logging = true;
    bool visibility = true;
    bool online = true;
    bool noSort = true;
    bool computeStatistics = true;
    bool physicalAttributes = true;
    bool operator==(const IndexControlStates &) const = default;
};
IndexControlStates IndexControlStatesFor(int32_t type, bool compressOn, bool parallelOn);

// -1 for a domain index or the box off; else the field's number (an empty field gives 0).
int64_t IndexCompressionValue(int32_t type, bool compressOn, const QString &field);
// 1 with the box off; else the field's number (an empty field gives 0, the default degree).
int64_t IndexDegreeValue(bool parallelOn, const QString &field);
// 1 online, 256 nosort, 65536 compute statistics.
int64_t IndexBuildOptionsValue(bool online, bool noSort, bool computeStatistics);
// The text a number field shows for a value: empty for 0 (and for the "off" value).
QString IndexNumberFieldText(int64_t value, int64_t offValue);

// A bitmap join index is designed only from release 9 on, with "Bitmap" chosen and the box on.
bool IsIndexBitmapJoin(int32_t version, const QString &typeTitle, bool bitmapJoinOn);

// The key grid's column identifiers for a type, "Dummy" first.
QStringList IndexKeyGridColumns(int32_t type, bool bitmapJoin, int32_t version);
// The conditions grid's column identifiers.
QStringList IndexConditionGridColumns();
// The header key of a grid column identifier (empty for "Dummy").
QString IndexGridHeaderKey(const QString &identifier);

// The order pop-up: 0 the empty order (and any other text), 1 "ASC", 2 "DESC"; and back.
int IndexOrderPopupIndex(const QString &order);
QString IndexOrderOfPopupIndex(int index);

// The row a dragged row s lands on when dropped between rows at dropRow; nothing when the drop
// leaves it where it is (at s or s + 1).
std::optional<int> IndexReorderTarget(int source, int dropRow);

// The catalog statements of the designer's lists, each "%@" filled with FormatValue.
QString IndexTablespaceListStatement();
QString IndexSchemaListStatement();
QString IndexTableListStatement(const QString &schema, const FormatContext *context);
QString IndexColumnListStatement(const QString &schema, const QString &table, const FormatContext *context);
QString IndexClusterListStatement(const QString &schema, const FormatContext *context);
QString IndexIndextypeListStatement(const QString &schema, const FormatContext *context);
