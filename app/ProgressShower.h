#pragma once

#include <QObject>
#include <QVariant>
#include <atomic>
#include <mutex>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of the "Commontools" windows: modeless (Begin/EndProgressShowing) or modal
// (Begin/EndModalProgressShowing). Widgets carry the outlet names as object names.
class ProgressShower : public QObject
{
    Q_OBJECT
public:
    ProgressShower();
    ~ProgressShower() override;

    QDialog *wndProgress = nullptr;
    QLabel *lblProgress = nullptr;
    QProgressBar *barProgress = nullptr;
    QPushButton *cmdStopProgress = nullptr; // no action is wired here
    QVariant m_idCustomObject;

    // The windows are built in the constructor, so the interface is always loaded once it returns.
    void waitAwakeFromNib();
    void showProgressWindow();
    void showModalProgressWindow();
    // Whether showModalProgressWindow has begun its run (the run may have been stopped since).
    bool modalRunStarted() const { return m_modalRunStarted; }
    virtual void close();

protected:
    void awakeFromNib();

    std::mutex m_loadingLock;
    bool m_fShowProgressWindow = false;
    bool m_loaded = false;
    std::atomic<bool> m_modalRunStarted{false};
};
