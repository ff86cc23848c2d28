/*
 * Casts with qobject_cast, which hands a null tab back as null.
 */
#include "DesignerLookups.h"

#include "designers/security/UserDesign.h"

KRVViewController *UserDesignerOf(QObject *tab)
{
    return qobject_cast<UserDesign *>(tab);
}
