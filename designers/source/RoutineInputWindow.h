#pragma once

// The window that asks for the values of a routine's IN and IN OUT parameters before a run: one
// label and one field per parameter, the first on top, OK on Return, Cancel, and Tab walking the
// fields in a ring.

#include "designers/source/SourceDesignRules.h"

#include <QStringList>
#include <optional>

class QWidget;

// The typed values in the parameters' order; nothing when cancelled. The window is titled by what the
// values are for ("execute", "debug").
std::optional<QStringList> RunRoutineInputWindow(const QList<RoutineArgument> &inputs,
                                                 const QString &titleKey, QWidget *parent);
