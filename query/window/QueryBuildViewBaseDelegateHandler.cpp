/*
 * Feeds the message, profile and status grids of a query window with one table model each, whose
 * rows come from lambdas reading the window's own arrays. The window has to fill its array first
 * and then call the matching reload method.
 */
#include "query/window/QueryBuildViewBaseDelegateHandler.h"

#include "query/window/QueryBuildViewBase.h"

#include "query/DictionaryRowsModel.h"

namespace {

QList<QVariantMap> mapsOf(const QVariantList &list)
{
    QList<QVariantMap> maps;
    for (const QVariant &v : list)
        maps << v.toMap();
    return maps;
}

} // namespace

__QueryBuildViewBaseDelegateHandler::__QueryBuildViewBaseDelegateHandler(QueryBuildViewBase *base)
    : QObject(base), _base(base)
{
    (void)_convertingQueryToQueryBuilder;
    // The reload methods cast these members back with static_cast, so they have to stay
    // DictionaryRowsModel objects although the header declares them as QAbstractTableModel.
    m_messages = new DictionaryRowsModel(this, {"query", "message"}, {"Query", "Message"},
                                         [this] { return _base->_messageArray; });
    m_profile = new DictionaryRowsModel(this, {"Status", "Duration", "Percentage"},
                                        {"Status", "Duration", "Percentage"},
                                        [this] { return mapsOf(_base->_profileArray); });
    m_status = new DictionaryRowsModel(this, {"Variable_name", "Value"}, {"Variable", "Value"},
                                       [this] { return mapsOf(_base->_statusValueArray); });
}

void __QueryBuildViewBaseDelegateHandler::reloadMessages()
{
    static_cast<DictionaryRowsModel *>(m_messages)->reload();
}

void __QueryBuildViewBaseDelegateHandler::reloadProfileAndStatus()
{
    static_cast<DictionaryRowsModel *>(m_profile)->reload();
    static_cast<DictionaryRowsModel *>(m_status)->reload();
}
