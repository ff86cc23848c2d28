#pragma once

// The directory designer: a name and an operating-system path, held by the connection object. It
// has no working copy: a changed path is saved by one CREATE OR REPLACE DIRECTORY under the same
// name, and Save As refuses a name another directory has on the server (asked at the save, not
// only the list as read), so that it never replaces one.

#include "Common/ObjectTypeId.h"
#include "designers/common/ObjectDesignerTab.h"

#include <memory>

class QLineEdit;
class TAdmDirectory;
class TAdmServer;

class DirectoryDesign : public ObjectDesignerTab
{
    Q_OBJECT
public:
    explicit DirectoryDesign(QObject *parent = nullptr);

    void setDirectoryModel(const std::shared_ptr<TAdmDirectory> &directory) { m_directory = directory; }
    std::shared_ptr<TAdmDirectory> directory() const { return m_directory; }

    bool isEntityEqualTo(const TAdmObject *object) const override;
    // Directories have no schema: the holder is the connection object.
    std::shared_ptr<TAdmObjectSpace> holder() const override { return nullptr; }
    std::shared_ptr<TAdmServer> correspondingServer() const override;
    bool heldByServer() const override { return true; }
    QString tabTitle() const override;

    int getChangeStatus() const;
    QStringList getCreateSQLs(const QString &name) const;

    void NewButton() override;
    void Save() override;
    void SaveAs() override;
    // NO when nothing was saved (refused, cancelled, nothing to save or an invalid name).
    void SaveDirectory(bool askForName, const QString &proposedName);

    std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *preview) override;
    std::optional<QStringList> SQLsForSaveAsInSQLPreview(SQLPreview *preview) override;

    void refreshDirectoryView();
    QLineEdit *txtPathName() const { return m_txtPathName; }

protected:
    TAdmNamedObject *designedObject() const override;
    int designIconTypeId() const override { return kTypeIdDirectory; }
    QString documentForm() const override { return QStringLiteral("DIRECTORYDESIGN"); }
    void buildPages(KRVTabView *pages) override;
    void refreshDesignerView() override { refreshDirectoryView(); }
    void reloadHolderList(TAdmObjectSpace &) override {}
    void reloadHolderListQuietly() override;

private:
    void showReadError(const QString &message);
    // The "directorynameinvalid" sheet; its OK asks for a name again.
    void refuseName();
    // Runs the one statement under name, then binds to the directory found again.
    void saveUnder(const QString &name);

    std::shared_ptr<TAdmDirectory> m_directory;
    QLineEdit *m_txtPathName = nullptr;
    bool m_filling = false;
};
