#pragma once

// The Oracle column class: for now its type dictionaries, the length rules and the column
// definition text; the Oracle object model completes it (precision, size units, coding).

#include "model/TAdmFieldDef.h"

#include <QHash>

struct OracleFieldTypeTables {
    QHash<QString, QString> aliasToStandard;  // lower-case alias -> standard name
    QHash<QString, int32_t> standardToNumber; // standard name -> type number
    QHash<int32_t, QString> numberToStandard; // type number -> standard name
};

// Built once, on first use.
const OracleFieldTypeTables &OracleFieldTypeDictionaries();

class TAdmFieldDef_oracle : public TAdmFieldDef
{
public:
    std::shared_ptr<TAdmFieldDef> copy() const override;
    int compare(const TAdmFieldDef &other, const SQLContext *context) const override;
    bool typeHasLength(bool *hasLength, bool *hasDecimals) const override;
    QString typeWithLengthAndModifiers() const override;
    QString getFieldDefinition(bool withName, void *contextInfo, bool allowNull) override;
    bool isNCharType() const override;
};
