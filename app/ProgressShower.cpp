/*
 * Builds the progress dialog in the constructor and shows it modeless or modal until close ends
 * it. The constructor holds m_loadingLock while building, and awakeFromNib releases it after
 * setting m_loaded, which showProgressWindow checks before it touches the dialog.
 */
#include "app/ProgressShower.h"

#include "platform/Localized.h"
#include "platform/ModalSession.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

ProgressShower::ProgressShower()
{
    m_loadingLock.lock();
    wndProgress = new QDialog;
    wndProgress->setObjectName(QStringLiteral("wndProgress"));
    wndProgress->setMinimumWidth(360);
    auto *layout = new QVBoxLayout(wndProgress);
    lblProgress = new QLabel(wndProgress);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    // Plain text keeps characters such as "<" in a message from being read as markup.
    lblProgress->setTextFormat(Qt::PlainText);
    barProgress = new QProgressBar(wndProgress);
    barProgress->setObjectName(QStringLiteral("barProgress"));
    cmdStopProgress = new QPushButton(Localized(QStringLiteral("stop")), wndProgress);
    cmdStopProgress->setObjectName(QStringLiteral("cmdStopProgress"));
    layout->addWidget(lblProgress);
    layout->addWidget(barProgress);
    layout->addWidget(cmdStopProgress, 0, Qt::AlignRight);
    awakeFromNib();
}

ProgressShower::~ProgressShower()
{
    // The label, bar and button are children of the dialog and are deleted with it.
    delete wndProgress;
}

void ProgressShower::awakeFromNib()
{
    m_loaded = true;
    m_loadingLock.unlock();
    if (m_fShowProgressWindow)
        showProgressWindow();
}

void ProgressShower::waitAwakeFromNib()
{
    // The window is built before the constructor returns; the lock only has to be free again.
    if (m_loadingLock.try_lock())
        m_loadingLock.unlock();
}

void ProgressShower::showProgressWindow()
{
    if (!m_loaded) {
        m_fShowProgressWindow = true;
        return;
    }
    wndProgress->show();
    wndProgress->raise();
}

void ProgressShower::showModalProgressWindow()
{
    if (wndProgress) {
        // Set before the run, because this object may no longer exist when RunModal returns.
        m_modalRunStarted = true;
        // The end may release this controller during the run: nothing of it is touched afterwards.
        RunModal(wndProgress);
    }
}

void ProgressShower::close()
{
    if (wndProgress) {
        // done emits finished, so a dialog that is already hidden is skipped and a second close
        // does not emit it again.
        if (wndProgress->isVisible())
            wndProgress->done(0);
        wndProgress->hide();
    }
}
