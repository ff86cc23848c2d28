#pragma once

// The panel that asks for the encoding of a SQL file whose text could not be read: the message, an
// encoding pop-up under it (UTF-8 chosen) and OK and Cancel.

#include "platform/StringEncoding.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;

class SQLFileEncodingPanel : public QDialog
{
    Q_OBJECT
public:
    explicit SQLFileEncodingPanel(QWidget *parent);

    QComboBox *encodingPopUp() const { return m_popUp; }
    QLabel *messageField() const { return m_message; }
    StringEncoding chosenEncoding() const;
    // Runs the panel modally: the chosen encoding, nothing on Cancel.
    std::optional<StringEncoding> runModal();

private:
    QLabel *m_message = nullptr;
    QComboBox *m_popUp = nullptr;
};
