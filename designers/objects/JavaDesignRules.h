#pragma once

// The Java designer's rules without a widget: what a save must do (nothing, alter, create again),
// the CREATE OR REPLACE JAVA statements of a new object with the upload's temporary table around
// them, and the ALTER JAVA SOURCE statements of a changed source.

#include <QByteArray>
#include <QString>
#include <QStringList>

class FormatContext;

// The placeholder name of a Java object not saved yet, and the table an upload passes through.
inline const QString kJavaPlaceholderName = QStringLiteral("<java_name>");
inline const QString kJavaUploadTable = QStringLiteral("KORVANE$CREATE$JAVA$LOB$TABLE");

enum class JavaKind { Source, Class, Resource };
enum class JavaOrigin { BFILE, LoadFromFile, PlainSource };
enum class JavaAuthid { None, CurrentUser, Definer };

// "JAVA SOURCE", "JAVA CLASS" or "JAVA RESOURCE", as the dictionary names the kind.
QString JavaObjectType(JavaKind kind);
// The name a class file gives its class ("com/example/Hello"); empty when the bytes are no class file.
QString JavaClassFileName(const QByteArray &bytes);

// The controls of the general page and the object as loaded.
struct JavaDesignState
{
    bool edited = false;
    JavaKind kind = JavaKind::Source;
    JavaOrigin origin = JavaOrigin::LoadFromFile;
    QString editorText, plainSource; // the editor's text and the source as loaded
    QString resolverField, resolver; // the resolver as typed and as loaded
    JavaAuthid authid = JavaAuthid::None;
    bool noForce = false;
    bool resolve = false;        // compile a source, resolve a class or resource
    QString directory, fileName; // BFILE
    QString filePath;            // a file on the user's machine
};

// 0 nothing to save, 1 the source is altered, 2 it is created again.
int JavaChangeStatus(const JavaDesignState &state);

// The statements of a save that creates the object under name in schema: for an upload the
// temporary table's creation and the insert of the file's bytes (one BLOB bind) first and its drop
// last, the Java statement between.
QStringList JavaCreateSQLs(const JavaDesignState &state, const QString &schema, const QString &name,
                           const FormatContext *connection);
// The Java statement alone, as the upload runs it.
QString JavaCreateStatement(const JavaDesignState &state, const QString &schema, const QString &name,
                            const FormatContext *connection);
// The statements that alter an existing source: the compile (with a new resolver) first, then the
// AUTHID; none for a class or resource.
QStringList JavaAlterSQLs(const JavaDesignState &state, const QString &schema, const QString &name,
                          const FormatContext *connection);

// The upload's temporary table: created, filled, read and dropped in the Java object's schema.
QString JavaUploadTableCreate(const QString &schema, const FormatContext *connection);
QString JavaUploadTableInsert(const QString &schema, const FormatContext *connection);
QString JavaUploadTableDrop(const QString &schema, const FormatContext *connection);
// Whether the temporary table is there already, left by an upload that died before its drop.
QString JavaUploadTableExistsQuery(const QString &schema, const FormatContext *connection);

// The name the server gave the saved object: the short name of name.
QString JavaShortNameQuery(const QString &name, const FormatContext *connection);
