#pragma once

// The code model a tree walker builds from one parse: scopes with text ranges, SELECT clauses, tables,
// columns, expressions, joins, blocks, routines and variables, answered for completion and outlines.
//
// Text markers. Every position the model stores is a character index of the ANTLR 3 input stream
// (getStartIndex/getStopIndex of a token): with the runtime's in-place 8-bit stream it is the address of
// the character, a 64-bit value that grows with the offset. Never the tokens' 32-bit user fields. The
// engine keeps the stream's starting position (the base); every comparison with a caret offset is made
// on marker minus base as unsigned 64-bit values, so an unset marker (0) lands far outside any text.
//
// Class codes (ClassType) stand in for run-time type information: isClassType tests the exact class,
// isInheritedFrom the class or a base, chained through direct base-class calls.
//
// Ownership: every object is destroyed by its owner through its virtual destructor; lists are heap
// vectors of pointers, null until their first element (deleteVector destroys an owned one). Texts read
// from the model belong to the syntax tree and live as long as the parse.

#include "Common/ObjectPool.h"

#include <antlr3.h>

#include <cstdint>
#include <vector>

typedef int ClassType;

enum : ClassType {
    ClassTypeCodeUnit = 0,
    ClassTypeCodeObj = 1,
    ClassTypeColumnInfo = 2,
    ClassTypeTableInfo = 3,
    ClassTypeSelectStmt = 4,
    ClassTypeCodeScope = 5,
    ClassTypeExprInfo = 6,
    ClassTypeJoinInfo = 7,
    ClassTypeCompoundStmt = 8,
    ClassTypeVariableInfo = 9,
    ClassTypeParameterCreateStmt = 10,
};

// A marker as an offset from base; 0 (unset) stays 0.
inline uint64_t markerOffset(uint64_t marker, uint64_t base)
{
    // An end the parser never reached (all ones) stays open: the construct runs to the end of the text.
    if (marker == ~uint64_t{0})
        return marker;
    return marker ? marker - base : 0;
}

// One syntax-tree node the model refers to. A unit given a node stores itself in the node's user
// pointer u, so the tree leads back to the model.
class CodeUnit
{
public:
    CodeUnit(pANTLR3_BASE_TREE node, CodeUnit *holder);
    explicit CodeUnit(pANTLR3_BASE_TREE node);
    CodeUnit(const CodeUnit &) = delete;
    CodeUnit &operator=(const CodeUnit &) = delete;

    virtual bool isInheritedFrom(ClassType type) const;
    virtual bool isClassType(ClassType type) const;
    virtual void setHolder(CodeUnit *holder);
    virtual ~CodeUnit();

    void setNode(pANTLR3_BASE_TREE node);
    pANTLR3_BASE_TREE getNode() const { return node; }
    CodeUnit *getHolder() const { return holder; }

    // The text of the node (the tree's getText), or null when there is no node or text.
    const char *getText() const;
    // Start marker of the node's token; 0 when there is none.
    uint64_t getStartMarker() const;

    CODE_MODEL_POOLED(CodeUnit)

protected:
    pANTLR3_BASE_TREE node = nullptr;
    CodeUnit *holder = nullptr; // not owned
};

// Text and start marker of a unit that may be missing.
inline const char *textOf(const CodeUnit *unit)
{
    return unit ? unit->getText() : nullptr;
}
inline uint64_t startMarkerOf(const CodeUnit *unit)
{
    return unit ? unit->getStartMarker() : 0;
}

// Destroys an owned list: every non-null element through its virtual destructor, in order, then the list.
template <class T> void deleteVector(std::vector<T *> *list)
{
    if (!list)
        return;
    for (T *element : *list)
        delete element;
    delete list;
}

// Appends a non-null element, creating the list on first use.
template <class T> void appendTo(std::vector<T *> *&list, T *element)
{
    if (!element)
        return;
    if (!list)
        list = new std::vector<T *>;
    list->push_back(element);
}
