#pragma once

// Object and collection types of a schema and their bodies: what the dictionary lists of them,
// their source, drop and compile.

#include "model/oracle/CatalogNumbers.h"
#include "model/oracle/TAdmOracleSource.h"

class TAdmType_oracle;

class TAdmObjectTypeBody : public TAdmOracleSource
{
public:
    static std::shared_ptr<TAdmObjectTypeBody>
    GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    bool shouldOpenNewDesignView() override;
    bool openDesignView(QObject *) override;
    void obtainObjectDetail() { TAdmOracleSource::obtainObjectDetail(QStringLiteral("TYPE BODY")); }
    bool runAlterAction(const QString &action);

    std::shared_ptr<TAdmType_oracle> interface() const { return m_interface.lock(); }
    void setInterface(const std::shared_ptr<TAdmType_oracle> &type) { m_interface = type; }

private:
    std::weak_ptr<TAdmType_oracle> m_interface;
};

class TAdmType_oracle : public TAdmOracleSource, public TAdmObjectInformation, public TAdmObjectDDL
{
public:
    static std::shared_ptr<TAdmType_oracle> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    int entityTypeId() const override { return 23; }
    bool shouldOpenNewDesignView() override;
    bool openDesignView(QObject *) override;
    // An object type opens in the object type designer, a collection in the collection type designer.
    QString designerClassName() const;
    void obtainObjectDetail() { TAdmOracleSource::obtainObjectDetail(QStringLiteral("TYPE")); }
    bool drop() { return drop(true); }
    // NO drops only the body.
    bool drop(bool whole);
    bool runAlterAction(const QString &action);
    // Debug, execute and (from release 9) under; execute alone before it.
    QList<int> GetSupportedPrivs() const;

    QString typecode() const { return m_typecode; }
    void setTypecode(const QString &v) { m_typecode = v; }
    bool isObjectType() const { return m_isObjectType; }
    void setIsObjectType(bool v) { m_isObjectType = v; }
    bool predefined() const { return m_predefined; }
    void setPredefined(bool v) { m_predefined = v; }
    bool incomplete() const { return m_incomplete; }
    void setIncomplete(bool v) { m_incomplete = v; }
    bool instantiable() const { return m_instantiable; }
    void setInstantiable(bool v) { m_instantiable = v; }
    bool isFinal() const { return m_final; }
    void setFinal(bool v) { m_final = v; }
    int attributes() const { return m_attributes; }
    void setAttributesWithString(const QString &v)
    {
        m_attributes = static_cast<int>(CatalogLeadingInteger(v, m_attributes));
    }
    int methods() const { return m_methods; }
    void setMethodsWithString(const QString &v)
    {
        m_methods = static_cast<int>(CatalogLeadingInteger(v, m_methods));
    }
    int localAttributes() const { return m_localAttributes; }
    void setLocalAttributesWithString(const QString &v)
    {
        m_localAttributes = static_cast<int>(CatalogLeadingInteger(v, m_localAttributes));
    }
    int localMethods() const { return m_localMethods; }
    void setLocalMethodsWithString(const QString &v)
    {
        m_localMethods = static_cast<int>(CatalogLeadingInteger(v, m_localMethods));
    }
    QString supertypeOwner() const { return m_supertypeOwner; }
    void setSupertypeOwner(const QString &v) { m_supertypeOwner = v; }
    QString supertypeName() const { return m_supertypeName; }
    void setSupertypeName(const QString &v) { m_supertypeName = v; }
    bool hasBody() const { return m_hasBody; }
    void setHasBody(bool v) { m_hasBody = v; }
    // A body defines the methods the type declares: a collection, or an object type without methods,
    // has nothing for one to hold and the server refuses it. A body already there can be designed.
    bool canHaveBody() const { return m_hasBody || m_methods > 0; }
    std::shared_ptr<TAdmObjectTypeBody> body() const { return m_body; }
    void setBody(const std::shared_ptr<TAdmObjectTypeBody> &body) { m_body = body; }

    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;
    QString getObjectDDL() override;

private:
    QString m_typecode, m_supertypeOwner, m_supertypeName;
    bool m_isObjectType = false, m_predefined = false, m_incomplete = false, m_instantiable = false,
         m_final = false;
    bool m_hasBody = false;
    int m_attributes = 0, m_methods = 0, m_localAttributes = 0, m_localMethods = 0;
    std::shared_ptr<TAdmObjectTypeBody> m_body;
};

using TAdmTypePtr = std::shared_ptr<TAdmType_oracle>;
