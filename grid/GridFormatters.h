#pragma once

// The formatters of number and server-file cells, in the grid and in the form. "[Null]" is the mark of
// SQL NULL in every cell; an empty text is an empty value.

#include <QString>
#include <QVariant>

extern const QString kGridNullMark;

// Numbers without trailing zeros (up to 60 fraction digits); the marks pass unchanged.
class CustomNumberFormatter
{
public:
    // The one instance every numeric, non-decimal column uses, kept for the life of the process.
    static const CustomNumberFormatter &shared();

    QString stringForObjectValue(const QVariant &value) const;
    // Typed text back to a value: "" stays "", "[Null]" is NULL, anything else must be a number.
    bool getObjectValue(const QString &text, QVariant *value, QString *errorDescription) const;
    // The number a text shows as, or a null text when it is not a number.
    static QString formattedNumber(const QString &text);
};

// Server files (Oracle BFILE) shown as text; they are chosen with the file picker, never typed.
class FileObjectFormatter
{
public:
    QString stringForObjectValue(const QVariant &value) const;
    bool getObjectValue(const QString &text, QVariant *value, QString *errorDescription) const;
};
