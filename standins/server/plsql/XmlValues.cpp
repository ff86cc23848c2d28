#include "standins/server/plsql/XmlValues.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>

namespace plsql::xml {

namespace {

struct DocumentFree
{
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
struct ContextFree
{
    void operator()(xmlXPathContext *c) const { xmlXPathFreeContext(c); }
};
struct ObjectFree
{
    void operator()(xmlXPathObject *o) const { xmlXPathFreeObject(o); }
};
using Document = std::unique_ptr<xmlDoc, DocumentFree>;

Failure parseFailure()
{
    return {31011, "ORA-31011: XML parsing failed"};
}

// A fragment (several top elements, text around them) reads inside a wrapper element that no path
// names: the wrapper is the document's root, its children the fragment.
Document parse(const std::string &text)
{
    // A document's XML declaration goes before the wrapper.
    const size_t start = text.find_first_not_of(" \t\r\n");
    const size_t prolog =
        start != std::string::npos && text.compare(start, 5, "<?xml") == 0 ? text.find("?>", start) : 0;
    const std::string body = prolog == std::string::npos ? text : text.substr(prolog ? prolog + 2 : 0);
    const std::string wrapped = "<korvane-fragment>" + body + "</korvane-fragment>";
    return Document(xmlReadMemory(wrapped.data(), static_cast<int>(wrapped.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

// The nodes an XPath finds, read from the fragment's wrapper; ORA-31013 for a path that does not parse.
Failure evaluate(const std::string &document, const std::string &xpath, Document *doc,
                 std::unique_ptr<xmlXPathObject, ObjectFree> *found)
{
    *doc = parse(document);
    if (!*doc)
        return parseFailure();
    std::unique_ptr<xmlXPathContext, ContextFree> context(xmlXPathNewContext(doc->get()));
    context->node = xmlDocGetRootElement(doc->get());
    // An absolute path starts at the fragment's top, not above the wrapper.
    const std::string relative = xpath.rfind("//", 0) == 0  ? "." + xpath
                                 : xpath.rfind("/", 0) == 0 ? xpath.substr(1)
                                                            : xpath;
    found->reset(xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(relative.c_str()), context.get()));
    if (!*found)
        return {31013, "ORA-31013: Invalid XPATH expression"};
    return {};
}

int nodeCount(const xmlXPathObject *o)
{
    return o->type == XPATH_NODESET && o->nodesetval ? o->nodesetval->nodeNr : 0;
}

std::string written(xmlDoc *doc, xmlNode *node)
{
    if (node->type == XML_ATTRIBUTE_NODE || node->type == XML_TEXT_NODE) {
        xmlChar *content = xmlNodeGetContent(node);
        std::string text = content ? reinterpret_cast<const char *>(content) : "";
        xmlFree(content);
        return text;
    }
    xmlBuffer *buffer = xmlBufferCreate();
    xmlNodeDump(buffer, doc, node, 0, 0);
    std::string text(reinterpret_cast<const char *>(xmlBufferContent(buffer)),
                     static_cast<size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return text;
}

} // namespace

Value typeOf(const std::string &text)
{
    auto object = std::make_shared<ObjectValue>();
    object->owner = "SYS";
    object->type = "XMLTYPE";
    object->attributes.push_back(Value::str(text));
    Value out;
    out.kind = Value::Object;
    out.object = std::move(object);
    return out;
}

Failure checked(const std::string &text)
{
    return parse(text) ? Failure{} : parseFailure();
}

Failure extract(const std::string &document, const std::string &xpath, Value *out)
{
    Document doc;
    std::unique_ptr<xmlXPathObject, ObjectFree> found;
    if (Failure f = evaluate(document, xpath, &doc, &found))
        return f;
    std::string text;
    for (int i = 0; i < nodeCount(found.get()); ++i)
        text += written(doc.get(), found->nodesetval->nodeTab[i]);
    *out = Value::str(text);
    return {};
}

Failure extractValue(const std::string &document, const std::string &xpath, Value *out)
{
    Document doc;
    std::unique_ptr<xmlXPathObject, ObjectFree> found;
    if (Failure f = evaluate(document, xpath, &doc, &found))
        return f;
    const int count = nodeCount(found.get());
    if (count > 1)
        return {19025, "ORA-19025: EXTRACTVALUE returns value of only one node"};
    *out = {};
    if (count == 0)
        return {};
    xmlNode *node = found->nodesetval->nodeTab[0];
    if (node->type == XML_ELEMENT_NODE)
        for (xmlNode *child = node->children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE)
                return {19025, "ORA-19025: EXTRACTVALUE returns value of only one node"};
    xmlChar *content = xmlNodeGetContent(node);
    *out = Value::str(content ? reinterpret_cast<const char *>(content) : "");
    xmlFree(content);
    return {};
}

Failure existsNode(const std::string &document, const std::string &xpath, Value *out)
{
    Document doc;
    std::unique_ptr<xmlXPathObject, ObjectFree> found;
    if (Failure f = evaluate(document, xpath, &doc, &found))
        return f;
    *out = Value::num(nodeCount(found.get()) > 0 ? 1 : 0);
    return {};
}

Failure transform(const std::string &document, const std::string &stylesheet, Value *out)
{
    const auto read = [](const std::string &text) {
        return Document(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    };
    Document source = read(document);
    Document sheetDocument = read(stylesheet);
    if (!source || !sheetDocument)
        return parseFailure();
    // The stylesheet owns its document once parsed.
    xsltStylesheet *sheet = xsltParseStylesheetDoc(sheetDocument.get());
    if (!sheet)
        return {31020, "ORA-31020: The operation is not allowed, Reason: Invalid XSL stylesheet"};
    sheetDocument.release();
    Document made(xsltApplyStylesheet(sheet, source.get(), nullptr));
    xmlChar *text = nullptr;
    int length = 0;
    const bool written = made && xsltSaveResultToString(&text, &length, made.get(), sheet) == 0;
    xsltFreeStylesheet(sheet);
    if (!written)
        return {19202, "ORA-19202: Error occurred in XML processing"};
    std::string result =
        text ? std::string(reinterpret_cast<const char *>(text), static_cast<size_t>(length)) : "";
    xmlFree(text);
    // The serializer ends the document with a line break the document does not hold.
    while (!result.empty() && result.back() == '\n')
        result.pop_back();
    *out = Value::str(result);
    return {};
}

} // namespace plsql::xml
