#pragma once

// The action tags of menu items, toolbar items and double clicks: the action each tag runs, by
// its name ("OpenTable:", "DropSequence"), and the tag a double click on an object chooses.

#include <QString>

class TAdmObject;

// The action of a tag; empty for a tag that does nothing. 1741 depends on the listed type.
QString MajorActionOfTag(int tag, int selectedType);
// The actions that, answering NO, are followed by another ("SequenceProperties" then
// "NewSequence:"); empty for none.
QString MajorActionFallback(const QString &action);
// The tag a double click on the object sends; 0 for none.
int DoubleClickTagOfObject(const TAdmObject &object);
