/*
 * Finds pictures by name in a table of PNG data and decodes them, anew for an image or once for a
 * shared icon.
 */
#include "ui/controls/OwnIcons.h"

#include <QHash>
#include <QPixmap>

#include "ObjectIcons.inc"

namespace {

struct OwnPicture
{
    const char *name;
    int size;
    const unsigned char *png;
    unsigned length;
};
const OwnPicture kPictures[] = {KORVANE_OWN_PICTURE_ROWS};

} // namespace

QImage OwnImage(const QString &name)
{
    QImage image;
    // The first row of that name that decodes is taken; a row that fails to decode lets the search
    // go on.
    for (const auto &picture : kPictures)
        if (name == QLatin1String(picture.name) && image.loadFromData(picture.png, picture.length, "PNG"))
            break;
    return image;
}

QIcon OwnIcon(const QString &name)
{
    // Rows of the lists and the tree ask as they are painted: each picture is read once.
    static QHash<QString, QIcon> read;
    if (const auto found = read.constFind(name); found != read.constEnd())
        return found.value();
    QIcon icon;
    for (const auto &picture : kPictures) {
        if (name != QLatin1String(picture.name))
            continue;
        QPixmap pixmap;
        if (pixmap.loadFromData(picture.png, picture.length, "PNG"))
            icon.addPixmap(pixmap);
    }
    // A null icon is not stored, so a name without a picture is searched for again each time.
    if (icon.isNull())
        return icon;
    return read.insert(name, icon).value();
}
