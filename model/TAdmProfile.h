#pragma once

// The base of saved jobs (export and import setups) kept as files by a connection, database or
// schema: "<savepath>/<name>.<ext>" for a connection, "<savepath>/<space>/<name>.<ext>" for an object
// space. Names are stored with "/" as ":" and every path component is made safe. The subclasses of
// the transfer library write and read the content and answer the extension.

#include "model/TAdmObject.h"

class TAdmProfile : public TAdmNamedObject
{
public:
    void initWithNameHolder(const QString &name, const std::shared_ptr<TAdmObject> &holder)
    {
        setName(name);
        m_holder = holder;
    }
    std::shared_ptr<TAdmObject> holder() const { return m_holder.lock(); }
    void setHolder(const std::shared_ptr<TAdmObject> &holder) { m_holder = holder; }
    std::shared_ptr<SQLContext> contextForEntity() const override
    {
        const std::shared_ptr<TAdmObject> h = holder();
        return h ? h->contextForEntity() : nullptr;
    }
    QString apparentHolder() const override;

    void setName(const QString &name) override; // "/" stored as ":"
    QString displayName() const override;

    // FileExtension:serverType: of the profile's class, for its kind and a server type; the
    // transfer library's profile classes answer theirs.
    virtual QString fileExtension(int typeId, int32_t serverType) const
    {
        (void)typeId;
        (void)serverType;
        return QString();
    }
    virtual bool isExportProfile() const { return false; }

    // The server type of the holder's connection (an object space) or of the holder (a connection).
    int32_t holderServerType() const;
    QString filePath() const;
    // The file of a profile of this kind named name held by holder; empty when it has no folder.
    QString pathInHolder(const TAdmObject *holder, const QString &storedName) const;

    bool drop() override;
    bool rename(const QString &newName) override;
    bool duplicate() override;
    bool duplicateTo(TAdmObject *target) override;

private:
    std::weak_ptr<TAdmObject> m_holder;
};

// A profile held directly by a connection; names are kept unchanged.
class TAdmServerProfile : public TAdmNamedObject
{
public:
    void initWithNameServer(const QString &name, const std::shared_ptr<TAdmObject> &server);
    std::shared_ptr<TAdmObject> serverObject() const { return m_server.lock(); }
    void setServer(const std::shared_ptr<TAdmObject> &server) { m_server = server; }
    QString apparentHolder() const override;
    virtual QString fileExtension(int typeId, int32_t serverType) const
    {
        (void)typeId;
        (void)serverType;
        return QString();
    }
    QString filePath() const { return pathOnServer(m_server.lock().get(), name()); }
    QString pathOnServer(const TAdmObject *server, const QString &name) const;

    bool drop() override;
    bool rename(const QString &newName) override;
    bool duplicate() override;
    bool duplicateTo(TAdmObject *target) override;

private:
    std::weak_ptr<TAdmObject> m_server;
};
