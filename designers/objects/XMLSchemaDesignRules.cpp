/*
 * Applies the designer's check box rules and writes the registration block from the resulting
 * state, without touching a widget or the server. Nothing is kept between calls: a state comes in,
 * and a corrected copy or a text goes out. The block never contains the document, only the bind
 * :1, which whoever runs it has to supply.
 */
#include "designers/objects/XMLSchemaDesignRules.h"

#include "model/format/FormatIdent.h"

const QStringList kXMLSchemaHierarchyItems = {QStringLiteral("ENABLE_HIERARCHY_NONE"),
                                              QStringLiteral("ENABLE_HIERARCHY_CONTENTS"),
                                              QStringLiteral("ENABLE_HIERARCHY_RESMETADATA")};

// The match is exact and case sensitive: "CONTENTS" gives 1, while "contents" or an empty type
// gives -1.
int XMLSchemaHierarchyIndex(const QString &hierarchyType)
{
    return kXMLSchemaHierarchyItems.indexOf(QStringLiteral("ENABLE_HIERARCHY_") + hierarchyType);
}

QString XMLSchemaStartingDocument()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
                          "</xsd:schema>");
}

XMLSchemaDesignState XMLSchemaBoxChanged(XMLSchemaDesignState state, XMLSchemaBox changed)
{
    // Positions 1 and 3 are REGISTER_BINARYXML and REGISTER_AUTO_OOL in kXMLSchemaRegisterOptions;
    // reordering that table means changing them here. Both references point into the by-value
    // copy, so the caller's state is untouched.
    bool &binary = state.registerOptions[1];
    bool &autoOOL = state.registerOptions[3];
    // The box just ticked wins and clears the other; unticking one never ticks the other.
    if (changed == XMLSchemaBox::ObjectTypes && state.genTypes)
        binary = false;
    if (changed == XMLSchemaBox::BinaryXML && binary)
        state.genTypes = false;
    if (!state.genTables)
        autoOOL = false;
    return state;
}

namespace {

QString xmlBoolean(bool on)
{
    return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

} // namespace

QString XMLSchemaRegisterBlock(const XMLSchemaDesignState &state, const QString &url, const QString &owner,
                               const FormatContext *connection)
{
    // Without a connection the version is 0, so no register option, enablehierarchy or options
    // argument is written.
    const int version = connection ? connection->serverVersion() : 0;
    QStringList options;
    for (int i = 0; i < kXMLSchemaRegisterOptionCount; ++i)
        if (state.registerOptions[i] && version >= kXMLSchemaRegisterOptions[i].shownFrom)
            options << QLatin1String(kXMLSchemaRegisterOptions[i].constant);
    QString block;
    // PL/SQL has BITAND but no BITOR, so two or more options need this local function: 5 and 4
    // give 5 + 4 - 4 = 5.
    if (options.size() >= 2)
        block += QStringLiteral("DECLARE\n"
                                "FUNCTION BITOR(A NUMBER, B NUMBER) RETURN NUMBER IS\n"
                                "BEGIN RETURN A + B - BITAND(A,B); END;\n");
    QStringList arguments = {
        QStringLiteral("schemaurl => %1").arg(FormatValue(url, connection)),
        QStringLiteral("schemadoc => :1"),
        QStringLiteral("local => %1").arg(xmlBoolean(state.local)),
        QStringLiteral("genTypes => %1").arg(xmlBoolean(state.genTypes)),
        QStringLiteral("genBean => %1").arg(xmlBoolean(state.genBean)),
        QStringLiteral("genTables => %1").arg(xmlBoolean(state.genTables)),
        QStringLiteral("force => %1").arg(xmlBoolean(state.force)),
        QStringLiteral("owner => %1").arg(FormatValue(owner, connection)),
    };
    if (version >= kXMLSchemaHierarchyRelease) {
        arguments << QStringLiteral("enablehierarchy => XDB.DBMS_XMLSCHEMA.%1").arg(state.hierarchyItem);
        if (!options.isEmpty()) {
            // Nests to the left: options a, b, c become BITOR(BITOR(a, b), c).
            QString combined = options.first();
            for (qsizetype i = 1; i < options.size(); ++i)
                combined = QStringLiteral("BITOR(%1, %2)").arg(combined, options[i]);
            arguments << QStringLiteral("options => %1").arg(combined);
        }
    }
    block += QStringLiteral("BEGIN\nXDB.DBMS_XMLSchema.REGISTERSCHEMA(\n") +
             arguments.join(QStringLiteral(",\n")) + QStringLiteral("\n);\nEND;");
    return block;
}
