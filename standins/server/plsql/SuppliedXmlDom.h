#pragma once

// DBMS_XMLDOM, DBMS_XMLPARSER and DBMS_XSLPROCESSOR's node members over a session's documents: a
// document lives in the session from NEWDOMDOCUMENT or a parser's GETDOCUMENT until FREEDOCUMENT, and
// the handle records (DOMDocument, DOMNode, DOMElement, DOMNodeList, Parser) hand out a number naming
// it in their ID. A handle of a freed document answers ORA-31020; a NULL handle's getters answer NULL.

#include "standins/server/plsql/Runtime.h"
#include "standins/server/plsql/Value.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace plsql {

class XmlDocuments
{
public:
    XmlDocuments();
    XmlDocuments(const XmlDocuments &) = delete;
    XmlDocuments &operator=(const XmlDocuments &) = delete;
    ~XmlDocuments();

    // The packages' record types (DBMS_XMLDOM.DOMNODE, DBMS_XMLPARSER.PARSER, ...); null for another name.
    static VarPtr makeType(const std::string &name);
    static bool handles(const std::string &package);

    // Runs package.member when it is one of the session's; false otherwise (a constant, or no member).
    bool call(const std::string &package, const std::string &member, std::vector<Value> &args, Value *result,
              Failure *error);

private:
    struct Handle
    {
        enum Kind { Document, Node, List, Parser } kind = Node;
        int document = 0;             // the document the handle reaches into (0: none yet)
        _xmlNode *node = nullptr;     // Node
        std::vector<_xmlNode *> list; // List
    };
    struct Owned;
    Failure handleOf(const std::vector<Value> &args, size_t at, Handle **out, bool allowNull = false);
    Value nodeHandle(const std::string &type, int document, _xmlNode *node);
    Value listHandle(int document, std::vector<_xmlNode *> nodes);
    int adopt(_xmlDoc *doc, bool declared); // the new document's handle number
    static Value handleRecord(const std::string &type, int id);
    void freeDocument(int document);
    Failure nodeOf(const std::string &member, const std::vector<Value> &args, size_t at, _xmlNode **node,
                   int *document);
    std::string writtenOf(_xmlNode *node, int document);
    Failure nodeMember(const std::string &member, std::vector<Value> &args, Value *result);
    Failure parserMember(const std::string &member, std::vector<Value> &args, Value *result);
    Failure processorMember(const std::string &member, std::vector<Value> &args, Value *result);

    std::map<int, Handle> m_handles;
    std::map<int, std::unique_ptr<Owned>> m_documents; // by the document handle's number
    std::map<_xmlNode *, int> m_nodeIds;               // one handle per node
    int m_next = 1;
};

} // namespace plsql
