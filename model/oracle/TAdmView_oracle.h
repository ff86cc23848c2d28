#pragma once

// The Oracle view: what the dictionary lists of it (status, comment, typed-view clauses, lengths,
// superview, editioning and read-only flags) and its restriction (WITH READ ONLY or WITH CHECK
// OPTION with its constraint name).

#include "model/TAdmView.h"

// clang-format off
#define KORVANE_ORACLE_VIEW_TEXTS(X) \
    X(owner, Owner) \
    X(status, Status) \
    X(comment, Comment) \
    X(superviewName, SuperviewName) \
    X(typeText, TypeText) \
    X(OIDText, OIDText) \
    X(viewTypeOwner, ViewTypeOwner) \
    X(viewType, ViewType) \
    X(editioningView, EditioningView) \
    X(readOnly, ReadOnly) \
    X(constraintName, ConstraintName)
#define KORVANE_ORACLE_VIEW_NUMBERS(X) \
    X(typeTextLength, TypeTextLength) \
    X(OIDTextLength, OIDTextLength) \
    X(textLength, TextLength) \
    X(queryOption, QueryOption)
// clang-format on

class TAdmView_oracle : public TAdmView
{
public:
    std::shared_ptr<TAdmView> copyView() const override;
    // Reads text, restriction and comment through the holder schema.
    bool GetViewInfo() override;
    // "ALTER VIEW owner.name action" (COMPILE); a failure shows the server's error.
    bool runAlterAction(const QString &action) override;
    int compare(const TAdmView *loaded) const override;
    // CREATE [OR REPLACE] [FORCE] VIEW owner.name AS text [restriction], then the comment when one is
    // set; nothing when the loaded view is given and equal.
    QStringList GetAddChangeSQL(const TAdmView *loaded, const QString &name, bool includeSchemaName = true,
                                bool includeVersionComment = false) override;

#define KORVANE_VIEW_TEXT(getter, Setter)                                                                    \
    QString getter() const override                                                                          \
    {                                                                                                        \
        return m_##getter;                                                                                   \
    }                                                                                                        \
    void set##Setter(const QString &value) override                                                          \
    {                                                                                                        \
        m_##getter = value;                                                                                  \
    }
    KORVANE_ORACLE_VIEW_TEXTS(KORVANE_VIEW_TEXT)
#undef KORVANE_VIEW_TEXT
    int typeTextLength() const override
    {
        return m_typeTextLength;
    }
    void setTypeTextLength(const int &v) override
    {
        m_typeTextLength = v;
    }
    int OIDTextLength() const override
    {
        return m_OIDTextLength;
    }
    void setOIDTextLength(const int &v) override
    {
        m_OIDTextLength = v;
    }
    int textLength() const override
    {
        return m_textLength;
    }
    void setTextLength(int v) override
    {
        m_textLength = v;
    }
    int queryOption() const override
    {
        return m_queryOption;
    }
    void setQueryOption(int v) override
    {
        m_queryOption = v;
    }
    bool forceOnCreate() const override
    {
        return m_forceOnCreate;
    }
    void setForceOnCreate(bool v) override
    {
        m_forceOnCreate = v;
    }
    // Catalog lengths: NULL or empty gives 0, else the leading integer (none: unchanged).
    void setTypeTextLengthWithString(const QString &text) override
    {
        lengthFromText(text, &m_typeTextLength);
    }
    void setOIDTextLengthWithString(const QString &text) override
    {
        lengthFromText(text, &m_OIDTextLength);
    }
    void setTextLengthWithString(const QString &text) override
    {
        lengthFromText(text, &m_textLength);
    }

private:
    static void lengthFromText(const QString &text, int *length);

#define KORVANE_VIEW_TEXT_FIELD(getter, Setter) QString m_##getter = QStringLiteral("");
    KORVANE_ORACLE_VIEW_TEXTS(KORVANE_VIEW_TEXT_FIELD)
#undef KORVANE_VIEW_TEXT_FIELD
    int m_typeTextLength = 0, m_OIDTextLength = 0, m_textLength = 0, m_queryOption = 0;
    bool m_forceOnCreate = false;
};
