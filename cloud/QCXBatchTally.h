#pragma once

// The outcome of a batch of library calls, one code per file: the code of the first file that failed,
// 0 when every one went, -1 while no file was counted.
class QCXBatchTally
{
public:
    // The service's code for "under maintenance": the batch goes no further.
    static constexpr int kUnderMaintenance = 7;

    // Counts one file's code; answers whether the batch goes on.
    bool record(int code)
    {
        if (m_result == -1 || (m_result == 0 && code != 0))
            m_result = code;
        return code != kUnderMaintenance;
    }
    int result() const { return m_result; }
    bool succeeded() const { return m_result == 0; }

private:
    int m_result = -1;
};
