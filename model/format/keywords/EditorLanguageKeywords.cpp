// Word lists of the code editor's languages other than SQL.

#include "model/format/keywords/KeywordTables.h"

namespace {

// Tag names, lower case.
const char *const kHTML[] = {
    "a",        "abbr",   "acronym",    "address",  "applet",   "area",   "b",        "base",     "basefont",
    "bdo",      "big",    "blockquote", "body",     "br",       "button", "caption",  "center",   "cite",
    "code",     "col",    "colgroup",   "dd",       "del",      "dfn",    "dir",      "div",      "dl",
    "dt",       "em",     "fieldset",   "font",     "form",     "frame",  "frameset", "h1",       "h2",
    "h3",       "h4",     "h5",         "h6",       "head",     "hr",     "html",     "i",        "iframe",
    "img",      "input",  "ins",        "isindex",  "kbd",      "label",  "legend",   "li",       "link",
    "map",      "menu",   "meta",       "noframes", "noscript", "object", "ol",       "optgroup", "option",
    "p",        "param",  "pre",        "q",        "s",        "samp",   "script",   "select",   "small",
    "span",     "strike", "strong",     "style",    "sub",      "sup",    "table",    "tbody",    "td",
    "textarea", "tfoot",  "th",         "thead",    "title",    "tr",     "tt",       "u",        "ul",
    "var",      "xml",    "xmlns",
};

// The language's keywords and the tags of its documentation comments.
const char *const kJava[] = {
    "ABSTRACT",  "ASSERT",   "AUTHOR",  "BOOLEAN",    "BREAK",        "BYTE",        "CASE",    "CATCH",
    "CHAR",      "CLASS",    "CONST",   "CONTINUE",   "DEFAULT",      "DEPRECATED",  "DO",      "DOCROOT",
    "DOUBLE",    "ELSE",     "ENUM",    "EXCEPTION",  "EXTENDS",      "FINAL",       "FINALLY", "FLOAT",
    "FOR",       "GOTO",     "IF",      "IMPLEMENTS", "IMPORT",       "INSTANCEOF",  "INT",     "INTERFACE",
    "LINK",      "LONG",     "NATIVE",  "NEW",        "PACKAGE",      "PARAM",       "PRIVATE", "PROTECTED",
    "PUBLIC",    "RETURN",   "SEE",     "SERIAL",     "SERIALDATA",   "SERIALFIELD", "SHORT",   "SINCE",
    "STATIC",    "STRICTFP", "SUPER",   "SWITCH",     "SYNCHRONIZED", "THIS",        "THROW",   "THROWS",
    "TRANSIENT", "TRY",      "VERSION", "VOID",       "VOLATILE",     "WHILE",
};

// Declaration keywords of a document type definition.
const char *const kXML[] = {
    "ATTLIST", "DOCTYPE", "ELEMENT", "ENTITY", "NOTATION",
};

} // namespace

WordList htmlWords()
{
    return kHTML;
}

WordList javaWords()
{
    return kJava;
}

WordList xmlWords()
{
    return kXML;
}
