#pragma once

#include <QString>

class TAdmObject;

// The text windows and tabs show for a model object: a connection's name; otherwise the object's
// name qualified by a parent that is not its connection, then " (<connection name>)" when it has one.
QString GetDbIdentifierForTitle(const TAdmObject *object);

// The tab title of the designer of an object that also opens in a data tab (a table, a view, a
// materialized view): "EMP (Design) @DEMO (prod)", so that the two tabs side by side read apart.
QString DesignTabTitleBesideData(const QString &name, const QString &place);
