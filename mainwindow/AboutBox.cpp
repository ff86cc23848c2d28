#include "mainwindow/AboutBox.h"

#include "mainwindow/KorvaneMain.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kReleaseYear = 2026;

} // namespace

AboutBox *AboutBox::sharedInstance()
{
    static AboutBox *shared = new AboutBox;
    return shared;
}

void AboutBox::buildPanel()
{
    m_panel = new QDialog;
    m_panel->setObjectName(QStringLiteral("AboutBox"));
    m_panel->setWindowTitle(
        Localized(QStringLiteral("aboutapp")).replace(QStringLiteral("%@"), KorvaneMain::applicationName()));
    auto *layout = new QVBoxLayout(m_panel);
    auto *name = new QLabel(KorvaneMain::applicationName());
    name->setObjectName(QStringLiteral("aboutName"));
    QFont big = name->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    name->setFont(big);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    const QString version = QApplication::applicationVersion();
    if (!version.isEmpty()) {
        auto *versionLabel = new QLabel(Localized(QStringLiteral("version")) + QLatin1Char(' ') + version);
        versionLabel->setObjectName(QStringLiteral("versionfield"));
        layout->addWidget(versionLabel, 0, Qt::AlignHCenter);
    }
    auto *notice = new QLabel(Localized(QStringLiteral("aboutcopyrightsstatement")).arg(kReleaseYear));
    notice->setObjectName(QStringLiteral("aboutNotice"));
    notice->setTextFormat(Qt::PlainText);
    layout->addWidget(notice, 0, Qt::AlignHCenter);
    // Closing the panel by its window button counts as closing it here.
    connect(m_panel, &QDialog::finished, this, [this] { m_isShown = false; });
}

void AboutBox::showPanel(QObject *)
{
    if (!m_panel)
        buildPanel();
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
    m_isShown = true;
}

void AboutBox::closePanel(QObject *)
{
    if (m_panel)
        m_panel->close();
    m_isShown = false;
}
