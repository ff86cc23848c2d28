#pragma once

// What a query tab lists: the engine's candidates at the caret, one name each, with or without the
// language's keywords; every list it was asked for, in order.

#include "query/editor/KRVQueryEditor.h"

#include <QList>
#include <QStringList>

class EngineNamesSource : public KRVQueryEditorSuggestionListSource
{
public:
    explicit EngineNamesSource(bool languageKeywords = false) : m_languageKeywords(languageKeywords) {}

    bool queryEditorShowsLanguageKeywordsWithParsingIdentifierLevelCount(KRVQueryEditor *, int64_t) override
    {
        return m_languageKeywords;
    }
    bool queryEditorShowsIdentifierKeywordsWithParsingIdentifierLevelCount(KRVQueryEditor *, int64_t) override
    {
        return true;
    }
    QStringList queryEditorIdentifierKeywordsWithParsingIdentifiers(KRVQueryEditor *editor,
                                                                    const QStringList &) override
    {
        QStringList names;
        if (const auto candidates =
                editor->objectPossibleIdents(editor->scintillaView()->autoCompletionWord()))
            for (const QVariantMap &candidate : *candidates)
                names << candidate.value("name2").toString();
        lists << names;
        return names;
    }

    QList<QStringList> lists;

private:
    bool m_languageKeywords;
};
