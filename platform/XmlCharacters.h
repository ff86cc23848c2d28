#pragma once

#include <QString>

// XML 1.0 holds no control characters but tab, line feed and carriage return, no U+FFFE/U+FFFF and
// no unpaired surrogate, not even as character references: a reader refuses the whole document for
// one. They are left out of the text; answers whether any was.
bool removeCharactersXmlCannotHold(QString *text);
