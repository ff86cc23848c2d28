#include "connection/ConnectionImages.h"

#include "ui/controls/OwnIcons.h"

QIcon ConnectionImage(const QString &name)
{
    return OwnIcon(name);
}
