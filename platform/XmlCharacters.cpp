#include "platform/XmlCharacters.h"

bool removeCharactersXmlCannotHold(QString *text)
{
    const auto holds = [](const QString &in, qsizetype i, bool *pair) {
        const char16_t c = in[i].unicode();
        *pair = QChar::isHighSurrogate(c) && i + 1 < in.size() && QChar::isLowSurrogate(in[i + 1].unicode());
        return *pair || ((c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D) && c != 0xFFFE && c != 0xFFFF &&
                         !QChar::isSurrogate(c));
    };
    const QString &in = *text;
    qsizetype bad = 0;
    bool pair = false;
    for (; bad < in.size(); bad += pair ? 2 : 1)
        if (!holds(in, bad, &pair))
            break;
    if (bad >= in.size())
        return false;
    QString out = in.left(bad);
    for (qsizetype i = bad; i < in.size(); i += pair ? 2 : 1)
        if (holds(in, i, &pair))
            out += in.mid(i, pair ? 2 : 1);
    *text = out;
    return true;
}
