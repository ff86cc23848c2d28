#pragma once

// What the grid's export writers need of the export wizard that drives them: its options record and
// the members the writers read and call. The wizard runs the writers on its worker thread; the flags
// are set from the main thread and read between blocks of rows.

#include <QList>
#include <QString>
#include <atomic>
#include <cstdint>
#include <string>

struct ExportOptions
{
    bool includeColumnTitles = false;
    bool blankIfZero = false;
    bool append = false;
    char fieldDelimiter = ','; // 0: the text writer writes XML
    std::string rowDelimiter = "\r\n";
    char quotedFieldsChar = '"'; // 0: no qualifier
    std::string dateOrder = "ymd";
    char dateDelimiter = '-';
    char timeDelimiter = ':';
    char decimalSymbol = '.';
    uint64_t encoding = 4; // platform encoding number of text and XML files
    bool continueOnErrors = false;
};

class ExportWizard
{
public:
    virtual ~ExportWizard() = default;

    // Only the grid's selected rows, in the order of getSelectedRowEnumerator.
    virtual bool selectedRowsOnly() const { return false; }
    virtual QList<int64_t> getSelectedRowEnumerator() const { return {}; }
    // The progress indicator, advanced from the worker thread.
    virtual void progressIncrementBy(int64_t rows) { (void)rows; }
    // Appends a line to the export log on the main thread; returns when it is there.
    virtual void addMessageAndSchedule(const QString &message) { (void)message; }

    std::atomic<bool> hasErrors{false};
    std::atomic<bool> pause{false};
    std::atomic<bool> signaledCanelExport{false};
    std::atomic<int64_t> processedRecords{0};
};

// Shared with the import readers: the size of a field-formatting buffer and the two quote
// characters field formatting escapes.
inline constexpr size_t m_iBufferSize = 65535;
inline constexpr char m_szQuoteSet2Use[] = "\"'";
