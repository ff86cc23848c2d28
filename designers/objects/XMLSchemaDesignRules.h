#pragma once

// The XML schema designer's rules without a widget: the register options shown by release, the
// exclusions between check boxes, the starting document and the PL/SQL block that registers a
// document under a URL. The document goes to the server as a CLOB bind (a string literal in a
// block is capped at 32,767 bytes); the preview shows it as the literal it stands for.

#include <QString>
#include <QStringList>

class FormatContext;

inline const QString kXMLSchemaPlaceholderName = QStringLiteral("<xmlschema_name>");

// The register options in the order they combine, with the release that shows each.
struct XMLSchemaRegisterOption
{
    const char *constant;
    int shownFrom;
};
inline constexpr XMLSchemaRegisterOption kXMLSchemaRegisterOptions[] = {
    {"XDB.DBMS_XMLSCHEMA.REGISTER_NODOCID", 102000},
    {"XDB.DBMS_XMLSCHEMA.REGISTER_BINARYXML", 110000},
    {"XDB.DBMS_XMLSCHEMA.REGISTER_NT_AS_IOT", 110000},
    {"XDB.DBMS_XMLSCHEMA.REGISTER_AUTO_OOL", 110000},
};
inline constexpr int kXMLSchemaRegisterOptionCount = 4;
// The first release with the hierarchy type and the options.
inline constexpr int kXMLSchemaHierarchyRelease = 102000;

// The hierarchy items; "ENABLE_HIERARCHY_CONTENTS" is chosen for a new registration.
extern const QStringList kXMLSchemaHierarchyItems;
// The item of a loaded hierarchy type ("NONE", "CONTENTS", "RESMETADATA"); -1 for another.
int XMLSchemaHierarchyIndex(const QString &hierarchyType);

// The three-line document a new registration starts with.
QString XMLSchemaStartingDocument();

struct XMLSchemaDesignState
{
    QString document;
    bool local = false, genTypes = false, genBean = false, genTables = false, force = false;
    bool registerOptions[kXMLSchemaRegisterOptionCount] = {};
    QString hierarchyItem = QStringLiteral("ENABLE_HIERARCHY_CONTENTS");
};

// The check box rules: object types and binary XML exclude each other, auto OOL only with default
// tables. Applied after the box that changed; the state answered is what the boxes show.
enum class XMLSchemaBox { ObjectTypes, BinaryXML, DefaultTables };
XMLSchemaDesignState XMLSchemaBoxChanged(XMLSchemaDesignState state, XMLSchemaBox changed);

// The registration block for url in owner's schema, as the preview shows it and Save runs it. The
// document is the CLOB bind :1: a literal cannot carry more than 32,767 bytes.
QString XMLSchemaRegisterBlock(const XMLSchemaDesignState &state, const QString &url, const QString &owner,
                               const FormatContext *connection);
