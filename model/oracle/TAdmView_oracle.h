#pragma once

// The Oracle view: what the dictionary lists of it (status, comment, typed-view clauses, lengths,
// superview, editioning and read-only flags) and its restriction (WITH READ ONLY or WITH CHECK
// OPTION with its constraint name); its definition and columns, its CREATE statements, its
// duplicate in another schema, its maintenance statement and its information and DDL panes.

#include "model/TAdmView.h"

class TAdmTrigger_oracle;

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
    // The working copy: everything but the editioning flag and the columns.
    std::shared_ptr<TAdmView> copyView() const override;
    // Reads text, restriction and comment through the holder schema, the text cut to its query.
    DefinitionRead GetViewInfo() override;
    // The columns, read as those of a table of the view's name.
    void GetFieldsInfo() override;
    std::shared_ptr<TAdmFieldDef> FindField(const QString &name) override;
    QList<std::shared_ptr<TAdmFieldDef>> GetFieldDefs() override { return m_fielddefs; }
    // 13 at the first difference of comment, query, read-only text (both from 11.0), constraint name,
    // FORCE and query option; else -1.
    int compare(const TAdmView *loaded) const override;
    // CREATE [OR REPLACE] [FORCE] VIEW [owner.]name AS text [restriction], then the comment when one
    // is set, or an empty one when the loaded view had a comment; nothing when the loaded view is
    // given and equal. The name is the view's own when none is given.
    QStringList GetAddChangeSQL(const TAdmView *loaded, const QString &name, bool includeSchemaName = true,
                                bool includeVersionComment = false) override;
    // The privilege type codes a view can be granted with, by the server's release.
    QStringList GetSupportedPrivs() const override;
    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;
    QString getObjectDDL() override;
    // A copy under the first free name of the target schema (V, V_copy, V_copy2, ...), made with FORCE,
    // with its query builder layout file.
    bool duplicateTo(TAdmObject *target) override;
    // ALTER VIEW owner.name action on the holder's connection; a server error is shown.
    bool runAlterAction(const QString &action) override;
    // The triggers on the view (INSTEAD OF, compound), read again with the holder schema's trigger
    // list; NO when the holder is no Oracle schema.
    bool GetTriggersInfo() override;
    QList<std::shared_ptr<TAdmTrigger_oracle>> viewTriggers() const { return m_triggers; }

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
    QList<QPair<QString, QString>> informationRows();
    SQLConnectionBase *holderConnection() const;

#define KORVANE_VIEW_TEXT_FIELD(getter, Setter) QString m_##getter = QStringLiteral("");
    KORVANE_ORACLE_VIEW_TEXTS(KORVANE_VIEW_TEXT_FIELD)
#undef KORVANE_VIEW_TEXT_FIELD
    int m_typeTextLength = 0, m_OIDTextLength = 0, m_textLength = 0, m_queryOption = 0;
    bool m_forceOnCreate = false;
    QList<std::shared_ptr<TAdmFieldDef>> m_fielddefs;
    QList<std::shared_ptr<TAdmTrigger_oracle>> m_triggers;
};

class TAdmObjectSpace;
// The view's query builder layout file in the holder's save folder; empty without a save path.
// Every component from a name passes through the safe-path rule.
QString ViewLayoutFilePath(const TAdmObjectSpace *holder, const QString &viewName);
