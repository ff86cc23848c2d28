#pragma once

// The save panel of a file that always takes one extension: a name typed with another gives way to it
// (NameWithReplacedExtension). The toolkit's own replace question would ask about the name as typed,
// not about the file written, so the panel asks it about the renamed file; No leaves the panel open for
// another name, and the file untouched.

#include <QFileDialog>

class QMessageBox;

// The question whether the file at path is to be replaced, in the words of the toolkit's save panel, No
// the default: nothing is lost by a slip. A sheet on window, deleted when closed; the caller opens it.
QMessageBox *NewReplaceFileQuestion(QWidget *window, const QString &path);

// Asks it and waits: true when the user answered Yes.
bool MayReplaceFile(QWidget *window, const QString &path);

class ExtensionSavePanel : public QFileDialog
{
    Q_OBJECT
public:
    ExtensionSavePanel(QWidget *parent, const QString &extension);

    // The file a name chosen in the panel is written to.
    QString pathFor(const QString &chosen) const;

signals:
    // Once the name is settled (and a file of it may be replaced): the path to write.
    void pathChosen(const QString &path);

public slots:
    void accept() override;

private:
    QString m_extension;
};
