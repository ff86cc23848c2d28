#include "connection/ExchangeFileReader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <limits>

namespace {

bool IsExchangeElement(xmlNodePtr node, const char *name)
{
    return node->type == XML_ELEMENT_NODE &&
           xmlStrcmp(node->name, reinterpret_cast<const xmlChar *>(name)) == 0;
}

ExchangeAttributes ExchangeAttributesOf(xmlNodePtr node)
{
    ExchangeAttributes attributes;
    for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
        xmlChar *value = xmlGetProp(node, attribute->name);
        if (!value)
            continue;
        const QByteArray name(reinterpret_cast<const char *>(attribute->name));
        // The first of two attributes of one name stands, as a lookup by name finds it.
        if (!attributes.has(name.constData()))
            attributes.set(name, QString::fromUtf8(reinterpret_cast<const char *>(value)));
        xmlFree(value);
    }
    return attributes;
}

} // namespace

void ExchangeAttributes::set(const QByteArray &name, const QString &value)
{
    m_values.insert(name, value.isNull() ? QStringLiteral("") : value);
}

ExchangeFileReading ReadExchangeFile(const QByteArray &bytes, const QString &fileName)
{
    ExchangeFileReading reading;
    if (bytes.size() > std::numeric_limits<int>::max()) {
        reading.failure = QStringLiteral("%1 is too large to be read.").arg(fileName);
        return reading;
    }
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context) {
        reading.failure = QStringLiteral("%1 cannot be read.").arg(fileName);
        return reading;
    }
    xmlDocPtr doc =
        xmlCtxtReadMemory(context, bytes.constData(), int(bytes.size()), nullptr, nullptr,
                          XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!doc || !context->wellFormed || !context->valid || !root || !IsExchangeElement(root, "Connections")) {
        if (const xmlError *error = xmlCtxtGetLastError(context); error && error->code != XML_ERR_OK) {
            const QString message = QString::fromUtf8(error->message ? error->message : "").trimmed();
            reading.failure = QStringLiteral("%1, line %2: %3").arg(fileName).arg(error->line).arg(message);
        } else if (!root) {
            reading.failure = QStringLiteral("%1 holds no XML document.").arg(fileName);
        } else {
            reading.failure = QStringLiteral("%1, line %2: the document is <%3>, not <Connections>.")
                                  .arg(fileName)
                                  .arg(xmlGetLineNo(root))
                                  .arg(QString::fromUtf8(reinterpret_cast<const char *>(root->name)));
        }
        if (doc)
            xmlFreeDoc(doc);
        xmlFreeParserCtxt(context);
        return reading;
    }
    reading.root = ExchangeAttributesOf(root);
    for (xmlNodePtr node = root->children; node; node = node->next) {
        if (!IsExchangeElement(node, "Connection"))
            continue;
        ExchangeConnectionElement element;
        element.attributes = ExchangeAttributesOf(node);
        element.line = xmlGetLineNo(node);
        for (xmlNodePtr child = node->children; child; child = child->next)
            if (IsExchangeElement(child, "Advance"))
                element.advances << ExchangeAttributesOf(child);
        reading.connections << element;
    }
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(context);
    return reading;
}
