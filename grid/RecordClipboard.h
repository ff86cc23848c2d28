#pragma once

// The two forms of records on the clipboard that the grid pastes, read and written with Qt Core alone:
// the grid's private form (per record the values in column order, NULL, bytes and text kept apart)
// and plain text (a record a line, values apart by tabs).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>

QByteArray EncodeRecordData(const QList<QVariantList> &records);
// False when the bytes are not such a list.
bool DecodeRecordData(const QByteArray &bytes, QList<QVariantList> *records);
// The records of pasted text; one line break at the end ends the last record.
QList<QVariantList> RecordsOfPastedText(const QString &text);
