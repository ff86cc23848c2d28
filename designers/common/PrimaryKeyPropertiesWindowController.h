#pragma once

// A small modal window that edits a primary key's name, index tablespace, fill factor and deferral
// flags. Nothing in the program opens it (no menu, route or registry name leads here): it is a
// finished component for a designer that lets the user set primary key options, and that designer
// chooses the server version number and what its delegate does with the edited object.
//
// OK writes the fields into the object and hands it to the delegate's
// savePrimaryKeyProperties(PrimaryKeyProperties) slot when the delegate has one; Cancel leaves the
// object as it was. Neither sets userAction: a confirmation reaches the opener through the delegate.

#include "designers/common/PrimaryKeyProperties.h"
#include "ui/dialogs/KRVModalWindowController.h"

#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;

class PrimaryKeyPropertiesWindowController : public KRVModalWindowController
{
    Q_OBJECT
public:
    // The object is not owned and must outlive the window.
    explicit PrimaryKeyPropertiesWindowController(PrimaryKeyProperties *properties, int64_t serverVersion = 0,
                                                  QWidget *parent = nullptr);

    // Not owned.
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    // Whether the object has the slot OK calls.
    static bool respondsToSavePrimaryKeyProperties(const QObject *object);

    void action_ok();
    void action_cancel();

    QLineEdit *_nameTextField = nullptr;
    QLabel *_tablespaceLabel = nullptr;
    QLineEdit *_tablespaceTextField = nullptr;
    QLabel *_fillFactorLabel = nullptr;
    QLineEdit *_fillFactorTextField = nullptr;
    QCheckBox *_deferrableButton = nullptr;
    QCheckBox *_deferredButton = nullptr;

private:
    void windowDidLoad();

    PrimaryKeyProperties *_theProperty;
    int64_t _serverVersion;
    QPointer<QObject> m_delegate;
};
