#pragma once

// The event scheduler panel, its state pop-up and the connection it was opened for (not kept alive
// by the panel).

#include <QPointer>
#include <memory>

class QComboBox;
class QDialog;
class TAdmServer;

struct EventSchedulerPanelOutlets
{
    QPointer<QDialog> eventschedulerpanel;
    QPointer<QComboBox> eventschedulerstatuspopup;
    std::weak_ptr<TAdmServer> eventschedulerserver;
};
