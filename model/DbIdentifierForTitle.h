#pragma once

#include <QString>

class TAdmObject;

// The text windows and tabs show for a model object: a connection's name; otherwise the object's
// name qualified by a parent that is not its connection, then " (<connection name>)" when it has one.
QString GetDbIdentifierForTitle(const TAdmObject *object);
