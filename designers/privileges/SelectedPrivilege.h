#pragma once

// A privilege offered in the privilege manager's filter lists.

#include <QString>

struct SelectedPrivilege
{
    QString name = QStringLiteral("");
    int privType = 0;
    bool selected = true;
};
