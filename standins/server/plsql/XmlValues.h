#pragma once

// XMLTYPE's native methods over a document's text: the engine keeps an XMLTYPE value as the text it was
// made from, checked well-formed when made, and reads it again for each XPath.

#include "standins/server/plsql/Value.h"

#include <string>

namespace plsql::xml {

// An XMLTYPE value holding the text (not checked).
Value typeOf(const std::string &text);

// The text as an XMLTYPE holds it: ORA-31011 when it is no well-formed document or fragment.
Failure checked(const std::string &text);

// extract(xpath): the nodes found, written one after the other (NULL when none).
Failure extract(const std::string &document, const std::string &xpath, Value *out);
// extractValue(xpath): the text of the one text or attribute node, or of the one element holding only
// text (NULL when none); ORA-19025 when the path finds more than one node.
Failure extractValue(const std::string &document, const std::string &xpath, Value *out);
// existsNode(xpath): 1 when the path finds a node, else 0.
Failure existsNode(const std::string &document, const std::string &xpath, Value *out);

// transform(stylesheet): the document the XSLT stylesheet makes of this one.
Failure transform(const std::string &document, const std::string &stylesheet, Value *out);

} // namespace plsql::xml
