#include "standins/server/plsql/SuppliedXmlDom.h"

#include "standins/server/plsql/Supplied.h"
#include "standins/server/plsql/XmlValues.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <cmath>
#include <set>

namespace plsql {

// A document the session holds, with the nodes imported into it not yet placed in its tree (the
// document frees those itself, as it does its tree).
struct XmlDocuments::Owned
{
    xmlDoc *doc = nullptr;
    bool declared = false; // written with its XML declaration, as it was read
    std::vector<xmlNode *> loose;
    ~Owned()
    {
        for (xmlNode *n : loose)
            if (!n->parent)
                xmlFreeNode(n);
        xmlFreeDoc(doc);
    }
};

namespace {

const std::set<std::string> kNodeTypes = {
    "DBMS_XMLDOM.DOMNODE",     "DBMS_XMLDOM.DOMELEMENT",  "DBMS_XMLDOM.DOMATTR",  "DBMS_XMLDOM.DOMTEXT",
    "DBMS_XMLDOM.DOMDOCUMENT", "DBMS_XMLDOM.DOMNODELIST", "DBMS_XMLPARSER.PARSER"};

Failure wrongArguments(const std::string &member)
{
    return {6550, "PLS-00306: wrong number or types of arguments in call to '" + member + "'"};
}

Failure freed()
{
    return {31020, "ORA-31020: The operation is not allowed, Reason: Invalid pointer operation"};
}

Failure parseFailure()
{
    return {31011, "ORA-31011: XML parsing failed"};
}

// Whitespace between elements is not kept, as the server's parser does not preserve it by default.
xmlDoc *read(const std::string &text)
{
    return xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS);
}

bool hasDeclaration(const std::string &text)
{
    const size_t start = text.find_first_not_of(" \t\r\n");
    return start != std::string::npos && text.compare(start, 5, "<?xml") == 0;
}

std::string textOf(const xmlChar *s)
{
    return s ? reinterpret_cast<const char *>(s) : "";
}

std::string contentOf(const xmlNode *node)
{
    xmlChar *content = xmlNodeGetContent(node);
    std::string text = textOf(content);
    xmlFree(content);
    return text;
}

std::string nameOf(const xmlNode *node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
        return node->ns && node->ns->prefix ? textOf(node->ns->prefix) + ":" + textOf(node->name)
                                            : textOf(node->name);
    case XML_TEXT_NODE:
        return "#text";
    case XML_CDATA_SECTION_NODE:
        return "#cdata-section";
    case XML_COMMENT_NODE:
        return "#comment";
    case XML_DOCUMENT_NODE:
        return "#document";
    default:
        return textOf(node->name);
    }
}

// The value the DOM gives a node: the text of a text, CDATA, comment or attribute node, none for the
// others.
Value valueOf(const xmlNode *node)
{
    switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_PI_NODE:
        return Value::str(contentOf(node));
    default:
        return {};
    }
}

std::string written(xmlNode *node)
{
    xmlBuffer *buffer = xmlBufferCreate();
    xmlNodeDump(buffer, node->doc, node, 0, 1);
    std::string text(reinterpret_cast<const char *>(xmlBufferContent(buffer)),
                     static_cast<size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return text;
}

void elementsNamed(xmlNode *from, const std::string &name, std::vector<xmlNode *> *out)
{
    for (xmlNode *child = from->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE) {
            if (name == "*" || nameOf(child) == name)
                out->push_back(child);
            elementsNamed(child, name, out);
        }
}

// The text an argument gives a document: an XMLTYPE's or a text's.
std::string documentText(const Value &v)
{
    return v.kind == Value::Object && v.object->type == "XMLTYPE" && !v.object->attributes.empty()
               ? asText(v.object->attributes[0])
               : asText(v);
}

// The nodes an XPath finds from a node; ORA-31013 for a path that does not parse.
Failure selected(xmlNode *from, const std::string &xpath, std::vector<xmlNode *> *out)
{
    xmlDoc *doc = from->type == XML_DOCUMENT_NODE ? reinterpret_cast<xmlDoc *>(from) : from->doc;
    xmlXPathContext *context = xmlXPathNewContext(doc);
    context->node = from;
    xmlXPathObject *found = xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(xpath.c_str()), context);
    xmlXPathFreeContext(context);
    if (!found)
        return {31013, "ORA-31013: Invalid XPATH expression"};
    if (found->type == XPATH_NODESET && found->nodesetval)
        for (int i = 0; i < found->nodesetval->nodeNr; ++i)
            out->push_back(found->nodesetval->nodeTab[i]);
    xmlXPathFreeObject(found);
    return {};
}

} // namespace

// A handle record naming `id` (0: the NULL handle).
Value XmlDocuments::handleRecord(const std::string &type, int id)
{
    VarPtr record = makeType(type);
    if (id)
        record->fields["ID"]->value = Value::str(std::to_string(id));
    Value out;
    out.kind = Value::Composite;
    out.composite = record;
    return out;
}

XmlDocuments::XmlDocuments() = default;
XmlDocuments::~XmlDocuments() = default;

VarPtr XmlDocuments::makeType(const std::string &name)
{
    if (!kNodeTypes.count(name))
        return nullptr;
    auto record = std::make_shared<Var>();
    record->shape = Var::Record;
    auto id = std::make_shared<Var>();
    id->type.base = "RAW";
    id->type.length = 13;
    record->fieldOrder.push_back("ID");
    record->fields["ID"] = id;
    return record;
}

bool XmlDocuments::handles(const std::string &package)
{
    return package == "DBMS_XMLDOM" || package == "DBMS_XMLPARSER" || package == "DBMS_XSLPROCESSOR";
}

Failure XmlDocuments::handleOf(const std::vector<Value> &args, size_t at, Handle **out, bool allowNull)
{
    *out = nullptr;
    if (at >= args.size() || args[at].kind != Value::Composite || !args[at].composite->fields.count("ID"))
        return {6550, "PLS-00306: wrong number or types of arguments in call"};
    const Value &id = args[at].composite->fields.at("ID")->value;
    if (id.isNull())
        return allowNull ? Failure{} : freed();
    double number = 0;
    auto it = toNumber(id, &number) ? m_handles.end() : m_handles.find(static_cast<int>(number));
    if (it == m_handles.end())
        return freed();
    *out = &it->second;
    return {};
}

Value XmlDocuments::nodeHandle(const std::string &type, int document, xmlNode *node)
{
    if (!node)
        return handleRecord(type, 0);
    auto known = m_nodeIds.find(node);
    int id = known == m_nodeIds.end() ? 0 : known->second;
    if (!id) {
        id = m_next++;
        Handle h;
        h.kind = Handle::Node;
        h.document = document;
        h.node = node;
        m_handles[id] = h;
        m_nodeIds[node] = id;
    }
    return handleRecord(type, id);
}

Value XmlDocuments::listHandle(int document, std::vector<xmlNode *> nodes)
{
    const int id = m_next++;
    Handle h;
    h.kind = Handle::List;
    h.document = document;
    h.list = std::move(nodes);
    m_handles[id] = std::move(h);
    return handleRecord("DBMS_XMLDOM.DOMNODELIST", id);
}

int XmlDocuments::adopt(xmlDoc *doc, bool declared)
{
    const int id = m_next++;
    auto owned = std::make_unique<Owned>();
    owned->doc = doc;
    owned->declared = declared;
    m_documents[id] = std::move(owned);
    Handle h;
    h.kind = Handle::Document;
    h.document = id;
    m_handles[id] = h;
    return id;
}

// The document goes, and every handle that reached into it.
void XmlDocuments::freeDocument(int document)
{
    for (auto it = m_handles.begin(); it != m_handles.end();)
        if (it->second.document == document) {
            if (it->second.node)
                m_nodeIds.erase(it->second.node);
            it = m_handles.erase(it);
        } else {
            ++it;
        }
    m_documents.erase(document);
}

bool XmlDocuments::call(const std::string &package, const std::string &member, std::vector<Value> &args,
                        Value *result, Failure *error)
{
    if (const SuppliedMember *m = suppliedMember(package, member); !m || m->kind == SuppliedMember::Constant)
        return false;
    if (package == "DBMS_XMLPARSER")
        *error = parserMember(member, args, result);
    else if (package == "DBMS_XSLPROCESSOR")
        *error = processorMember(member, args, result);
    else
        *error = nodeMember(member, args, result);
    if (error->code != -1)
        return true;
    *error = {}; // no member of the session's: the catalog answers for it
    return false;
}

Failure XmlDocuments::parserMember(const std::string &member, std::vector<Value> &args, Value *result)
{
    if (member == "NEWPARSER") {
        const int id = m_next++;
        Handle h;
        h.kind = Handle::Parser;
        m_handles[id] = h;
        *result = handleRecord("DBMS_XMLPARSER.PARSER", id);
        return {};
    }
    Handle *parser = nullptr;
    if (Failure f = handleOf(args, 0, &parser))
        return f;
    if (parser->kind != Handle::Parser)
        return wrongArguments(member);
    if (member == "PARSEBUFFER" || member == "PARSECLOB") {
        const std::string text = asText(args.size() > 1 ? args[1] : Value{});
        xmlDoc *doc = read(text);
        if (!doc)
            return parseFailure();
        // A document parsed before and not taken stays the parser's until it goes.
        if (parser->document)
            freeDocument(parser->document);
        parser->document = adopt(doc, hasDeclaration(text));
        return {};
    }
    if (member == "GETDOCUMENT") {
        *result = handleRecord("DBMS_XMLDOM.DOMDOCUMENT", parser->document);
        parser->document = 0; // the document is the caller's now
        return {};
    }
    if (member == "FREEPARSER") {
        double id = 0;
        toNumber(args[0].composite->fields.at("ID")->value, &id);
        if (parser->document)
            freeDocument(parser->document);
        m_handles.erase(static_cast<int>(id));
        return {};
    }
    return {-1, {}};
}

// A handle argument that names a node (its node), one that names a document (the document's node) or
// NULL; a list or parser given for it is the wrong type.
Failure XmlDocuments::nodeOf(const std::string &member, const std::vector<Value> &args, size_t at,
                             xmlNode **node, int *document)
{
    Handle *h = nullptr;
    *node = nullptr;
    if (Failure f = handleOf(args, at, &h, true))
        return f.code == 6550 ? wrongArguments(member) : f;
    if (!h)
        return {};
    if (h->kind == Handle::List || h->kind == Handle::Parser)
        return wrongArguments(member);
    *document = h->document;
    *node = h->kind == Handle::Node ? h->node : reinterpret_cast<xmlNode *>(m_documents.at(h->document)->doc);
    return {};
}

std::string XmlDocuments::writtenOf(xmlNode *node, int document)
{
    if (node->type != XML_DOCUMENT_NODE)
        return written(node);
    const Owned &owned = *m_documents.at(document);
    if (owned.declared) {
        xmlChar *text = nullptr;
        int length = 0;
        xmlDocDumpFormatMemory(owned.doc, &text, &length, 1);
        std::string s =
            text ? std::string(reinterpret_cast<const char *>(text), static_cast<size_t>(length)) : "";
        xmlFree(text);
        return s;
    }
    std::string s;
    for (xmlNode *child = node->children; child; child = child->next)
        s += written(child) + "\n";
    return s;
}

Failure XmlDocuments::nodeMember(const std::string &member, std::vector<Value> &args, Value *result)
{
    const auto argument = [&](size_t i) { return i < args.size() ? args[i] : Value{}; };
    if (member == "NEWDOMDOCUMENT") {
        const std::string text = args.empty() ? "" : documentText(args[0]);
        xmlDoc *doc = text.empty() ? xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0")) : read(text);
        if (!doc)
            return parseFailure();
        *result = handleRecord("DBMS_XMLDOM.DOMDOCUMENT", adopt(doc, hasDeclaration(text)));
        return {};
    }
    if (member == "ISNULL") {
        if (args.size() != 1 || args[0].kind != Value::Composite || !args[0].composite->fields.count("ID"))
            return wrongArguments(member);
        *result = Value::truth(args[0].composite->fields.at("ID")->value.isNull());
        return {};
    }
    Handle *h = nullptr;
    if (Failure f = handleOf(args, 0, &h, true))
        return f.code == 6550 ? wrongArguments(member) : f;
    if (member == "FREEDOCUMENT" || member == "GETDOCUMENTELEMENT" || member == "IMPORTNODE" ||
        member == "CREATEELEMENT" || member == "CREATETEXTNODE" || member == "GETXMLTYPE") {
        if (h && h->kind != Handle::Document)
            return wrongArguments(member);
        if (!h)
            return member == "FREEDOCUMENT" ? Failure{} : freed();
        Owned &owned = *m_documents.at(h->document);
        const int document = h->document;
        if (member == "FREEDOCUMENT") {
            freeDocument(document);
        } else if (member == "GETDOCUMENTELEMENT") {
            *result = nodeHandle("DBMS_XMLDOM.DOMELEMENT", document, xmlDocGetRootElement(owned.doc));
        } else if (member == "GETXMLTYPE") {
            *result = xml::typeOf(writtenOf(reinterpret_cast<xmlNode *>(owned.doc), document));
        } else if (member == "IMPORTNODE") {
            xmlNode *source = nullptr;
            int from = 0;
            if (Failure f = nodeOf(member, args, 1, &source, &from))
                return f;
            if (!source || source->type == XML_DOCUMENT_NODE)
                return freed();
            const bool deep = argument(2).kind == Value::Bool && argument(2).boolean;
            xmlNode *copy = xmlDocCopyNode(source, owned.doc, deep ? 1 : 2);
            owned.loose.push_back(copy);
            *result = nodeHandle("DBMS_XMLDOM.DOMNODE", document, copy);
        } else {
            const std::string text = asText(argument(1));
            xmlNode *made = member == "CREATEELEMENT"
                                ? xmlNewDocNode(owned.doc, nullptr,
                                                reinterpret_cast<const xmlChar *>(text.c_str()), nullptr)
                                : xmlNewDocText(owned.doc, reinterpret_cast<const xmlChar *>(text.c_str()));
            owned.loose.push_back(made);
            *result = nodeHandle(member == "CREATEELEMENT" ? "DBMS_XMLDOM.DOMELEMENT" : "DBMS_XMLDOM.DOMTEXT",
                                 document, made);
        }
        return {};
    }
    if (member == "GETLENGTH" || member == "ITEM") {
        if (!h || h->kind != Handle::List)
            return h ? wrongArguments(member) : Failure{};
        double index = 0;
        if (member == "GETLENGTH")
            *result = Value::num(static_cast<double>(h->list.size()));
        else if (argument(1).isNull() || toNumber(argument(1), &index) || index < 0 ||
                 index >= static_cast<double>(h->list.size()))
            *result = nodeHandle("DBMS_XMLDOM.DOMNODE", 0, nullptr);
        else
            *result = nodeHandle("DBMS_XMLDOM.DOMNODE", h->document, h->list[static_cast<size_t>(index)]);
        return {};
    }
    xmlNode *node = nullptr;
    int document = 0;
    if (Failure f = nodeOf(member, args, 0, &node, &document))
        return f;
    if (member == "FREENODE") {
        // The handle goes; the node stays in its document.
        if (node && node->type != XML_DOCUMENT_NODE) {
            m_handles.erase(m_nodeIds[node]);
            m_nodeIds.erase(node);
        }
        return {};
    }
    if (member == "WRITETOCLOB" || member == "WRITETOBUFFER") {
        if (args.size() < 2)
            return wrongArguments(member);
        if (!node)
            return freed();
        args[1] = Value::str(writtenOf(node, document));
        return {};
    }
    using Step = xmlNode *(*)(xmlNode *);
    static const std::map<std::string, Step> steps = {
        {"GETFIRSTCHILD", [](xmlNode *n) { return n->children; }},
        {"GETLASTCHILD", [](xmlNode *n) { return n->last; }},
        {"GETNEXTSIBLING", [](xmlNode *n) { return n->next; }},
        {"GETPREVIOUSSIBLING", [](xmlNode *n) { return n->prev; }},
        {"GETPARENTNODE", [](xmlNode *n) { return n->parent; }},
        {"MAKENODE", [](xmlNode *n) { return n; }},
    };
    if (auto step = steps.find(member); step != steps.end()) {
        // Attributes have no children in the tree the DOM shows.
        xmlNode *to =
            node && !(node->type == XML_ATTRIBUTE_NODE && member != "GETPARENTNODE" && member != "MAKENODE")
                ? step->second(node)
                : nullptr;
        *result = nodeHandle("DBMS_XMLDOM.DOMNODE", document, to);
        return {};
    }
    if (member == "MAKEELEMENT") {
        *result = nodeHandle("DBMS_XMLDOM.DOMELEMENT", document,
                             node && node->type == XML_ELEMENT_NODE ? node : nullptr);
        return {};
    }
    if (!node) {
        *result = {};
        return {};
    }
    if (member == "GETNODENAME" || member == "GETTAGNAME")
        *result = Value::str(nameOf(node));
    else if (member == "GETNODEVALUE")
        *result = valueOf(node);
    else if (member == "GETNODETYPE")
        *result = Value::num(static_cast<double>(node->type));
    else if (member == "HASCHILDNODES")
        *result = Value::truth(node->type != XML_ATTRIBUTE_NODE && node->children != nullptr);
    else if (member == "GETCHILDNODES") {
        std::vector<xmlNode *> children;
        if (node->type != XML_ATTRIBUTE_NODE)
            for (xmlNode *child = node->children; child; child = child->next)
                children.push_back(child);
        *result = listHandle(document, std::move(children));
    } else if (member == "GETELEMENTSBYTAGNAME") {
        std::vector<xmlNode *> found;
        elementsNamed(node, asText(argument(1)), &found);
        *result = listHandle(document, std::move(found));
    } else if (member == "GETATTRIBUTE" || member == "SETATTRIBUTE") {
        if (node->type != XML_ELEMENT_NODE)
            return wrongArguments(member);
        const std::string name = asText(argument(1));
        if (member == "SETATTRIBUTE") {
            xmlSetProp(node, reinterpret_cast<const xmlChar *>(name.c_str()),
                       reinterpret_cast<const xmlChar *>(asText(argument(2)).c_str()));
        } else {
            xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name.c_str()));
            *result = Value::str(textOf(value));
            xmlFree(value);
        }
    } else if (member == "APPENDCHILD") {
        xmlNode *child = nullptr;
        int from = 0;
        if (Failure f = nodeOf(member, args, 1, &child, &from))
            return f;
        if (!child)
            return freed();
        if (from != document)
            return {31020, "ORA-31020: The operation is not allowed, Reason: the node belongs to another "
                           "document"};
        for (xmlNode *up = node; up; up = up->parent)
            if (up == child)
                return {31020, "ORA-31020: The operation is not allowed, Reason: a node cannot be its own "
                               "descendant"};
        if (child->type == XML_ATTRIBUTE_NODE || child->type == XML_DOCUMENT_NODE ||
            node->type == XML_ATTRIBUTE_NODE)
            return {31020, "ORA-31020: The operation is not allowed, Reason: the node cannot be a child"};
        // Linked by hand: libxml2's own append merges a text node into its neighbour and frees it, which
        // would leave its handle pointing nowhere.
        xmlUnlinkNode(child);
        child->parent = node;
        child->prev = node->last;
        child->next = nullptr;
        if (node->last)
            node->last->next = child;
        else
            node->children = child;
        node->last = child;
        *result = nodeHandle("DBMS_XMLDOM.DOMNODE", document, child);
    } else {
        return {-1, {}};
    }
    return {};
}

Failure XmlDocuments::processorMember(const std::string &member, std::vector<Value> &args, Value *result)
{
    if (member != "SELECTSINGLENODE" && member != "SELECTNODES" && member != "VALUEOF")
        return {-1, {}};
    xmlNode *node = nullptr;
    int document = 0;
    if (Failure f = nodeOf(member, args, 0, &node, &document))
        return f;
    if (args.size() < (member == "VALUEOF" ? 3u : 2u))
        return wrongArguments(member);
    std::vector<xmlNode *> found;
    if (node)
        if (Failure f = selected(node, asText(args[1]), &found))
            return f;
    if (member == "SELECTNODES")
        *result = listHandle(document, std::move(found));
    else if (member == "SELECTSINGLENODE")
        *result = nodeHandle("DBMS_XMLDOM.DOMNODE", document, found.empty() ? nullptr : found[0]);
    else
        args[2] = found.empty() ? Value{} : Value::str(contentOf(found[0]));
    return {};
}

} // namespace plsql
