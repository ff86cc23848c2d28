#pragma once

// The detail columns of the object list: one set of column descriptors per kind (from the
// resources), the ordered visible identifiers per kind ("name" always first), and their storage
// in the settings: "detailviews" of the Oracle server type and the top-level "commondetailviews",
// keyed by detail-view key ("korvanemain tabledetailview", ...), each with "fieldwidth",
// "selectedfield" and, for the table key, "visibleatlaunch" and "diagramatlaunch".

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

extern const QString identifierKey;     // "Identifier"
extern const QString headerKey;         // "Header"
extern const QString sortFunctionKey;   // "SortFunction"
extern const QString preferredWidthKey; // "PreferredWidth"

using DetailColumnSet = QList<QVariantMap>;

class ObjectListDetailColumns
{
public:
    // The 22 detail-view keys in page order, the title key and the type id of each page.
    static const QStringList &preferenceKeys();
    static const QStringList &pageTitleKeys();
    static const QList<int> &pageTypeIds();
    // The key of a kind's columns (7: none; saved queries: "korvanemain querydetailview"); empty for
    // kinds without their own.
    static QString detailViewKeyOfType(int typeId);
    // Whether a key is stored in "commondetailviews" rather than "detailviews".
    static bool isCommonKey(const QString &key);
    // The number of columns a kind shows until the user chooses (all: -1), the number the column
    // dialog stores for a page not chosen yet, and the number its Default button chooses.
    static int defaultVisibleCount(const QString &key);
    static int dialogDefaultCount(const QString &key);
    static int defaultButtonCount(const QString &key);

    // Builds the sets once from the descriptors the resources give for a type id.
    void initialDetailColumns(const std::function<DetailColumnSet(int typeId)> &defaultDetailColumnForType);
    // The set and the visible list of a kind; null where the kind has none.
    DetailColumnSet *getSelectedDetailColumn(int typeId);
    DetailColumnSet *detailColumnOfKey(const QString &key);
    QStringList *getSelectedFieldArray(int typeId);

    static qsizetype indexOfColumn(const DetailColumnSet &set, const QString &identifier);
    static QStringList getIdentifierArray(const DetailColumnSet &set);
    // Copies list into target with "name" first.
    static void SetFieldsToShow(const QStringList &list, QStringList *target);

    // Reads the stored widths (withWidths) and visible lists. detailAtLaunch/diagramAtLaunch receive
    // the stored launch state of the table key when withWidths (left alone otherwise).
    void LoadTableDetailViewSettings(bool withWidths, bool *detailAtLaunch, bool *diagramAtLaunch);
    // Writes widths and the launch state of every key and saves the settings file.
    void SaveTableDetailView(bool detail, bool diagram);
    // Stores the visible list of a kind as its "selectedfield" (after a column moved).
    void storeSelectedFields(int typeId);

private:
    struct Kind
    {
        DetailColumnSet set;
        QStringList selected;
    };
    Kind *kindOfType(int typeId);
    Kind *kindOfKey(const QString &key);
    QHash<QString, Kind> m_kinds; // by detail-view key
    Kind m_default;
    bool m_initialised = false;
};

// The stored dictionary of a detail-view key (settings store, else the user defaults), and storing
// it in its entry ("commondetailviews" or "detailviews"; the caller saves the file).
QVariantMap StoredDetailView(const QString &key);
void StoreDetailView(const QString &key, const QVariantMap &entry);
