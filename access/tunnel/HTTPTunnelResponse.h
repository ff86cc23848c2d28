#pragma once

#include "access/DBSocket.h"
#include "access/SQLDatasetField.h"
#include "access/tunnel/HTTPTunnelSocket.h"

#include <QSet>
#include <memory>

// The driver result of one HTTP tunnel answer: its own copy of the dataset, the status read from the
// socket's record (which the next request on that socket overwrites).
class HTTPTunnelResponse : public DBResult
{
public:
    // retainSocket: keep the socket alive for the result's lifetime.
    HTTPTunnelResponse(HTTPTunnelSocket *socket, bool retainSocket, const std::optional<QByteArray> &dataset,
                       uint64_t rowCount, std::shared_ptr<void> socketKeeper = nullptr);
    ~HTTPTunnelResponse() override;

    bool hasABadState() const override;
    uint64_t getAffectedRows() const override;
    uint64_t getWarningCount() const override;
    QVariant getInsertId() const override;
    QString getErrorMessage() const override;
    QString getQueryInfo() const override;

    uint64_t encoding() const override { return m_ourEncoding; }
    bool hasTableBody() const override { return m_datDatasetBody.has_value(); }
    void setRecoversSourceTablesOfFields(bool) override {}
    bool supportDoNotFetchBLOB() const override { return false; }
    void setDoNotFetchBLOB() override {}
    bool supportCursor() const override { return false; }
    void setCursorOffset(uint64_t, uint64_t) override {}
    uint64_t numberOfColumns() const override { return m_numFields; }
    uint64_t numberOfRowsInTotal() const override { return m_nRowCount; }
    uint64_t fetchRowsMaxCount(tabu_table *table, uint64_t maxCount) override;
    uint64_t fetchRowsMaxCountError(tabu_table *table, uint64_t maxCount, char *error) override;
    QString fetchErrorMessage() const override { return m_fetchError; }
    QList<SQLDatasetField> newFetchFields() override { return m_cachedFields; }
    uint64_t fetchNumberOfSourceTables() override { return uint64_t(m_cachedTableNames.size()); }
    void invalidateThisResult() override;

private:
    void _fetchFieldsAndTables();

    std::shared_ptr<void> m_socket; // held only when asked
    const HTTPTunnelSocket::ResultInfo *m_lnkResultInfo;
    uint64_t m_ourEncoding;
    int m_serverType;
    uint32_t m_numFields = 0;
    QList<SQLDatasetField> m_cachedFields;
    QSet<QString> m_cachedTableNames;
    uint64_t m_nRowCount = 0;
    uint64_t m_nRemainRows = 0;
    QString m_fetchError;
    qsizetype m_ptrDataset = 0;
    std::optional<QByteArray> m_datDatasetBody;
};
