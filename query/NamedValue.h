#pragma once

#include <QString>
#include <memory>
#include <variant>
#include <vector>

class NamedValue;
// Trees are shared and immutable once built.
using NamedValuePtr = std::shared_ptr<const NamedValue>;
using NamedValueList = std::vector<NamedValuePtr>;

// A node of the recogniser's parse trees, and the record in which it keeps a symbol's alternative. The
// name is the grammar symbol that matched ("string" for a literal or a mandatory blank, "root" for a
// tree's root); the value is a text (a leaf) or an ordered list of child nodes (possibly empty).
class NamedValue
{
public:
    NamedValue(const QString &name, const QString &stringValue) : m_name(name), m_values(stringValue) {}
    NamedValue(const QString &name, NamedValueList children) : m_name(name), m_values(std::move(children)) {}

    static NamedValuePtr leaf(const QString &name, const QString &text)
    {
        return std::make_shared<const NamedValue>(name, text);
    }
    static NamedValuePtr node(const QString &name, NamedValueList children)
    {
        return std::make_shared<const NamedValue>(name, std::move(children));
    }

    const QString &name() const { return m_name; }
    bool isStringValue() const { return std::holds_alternative<QString>(m_values); }
    // The text of a leaf; empty for an inner node.
    QString stringValue() const;
    // The children of an inner node; empty for a leaf.
    const NamedValueList &children() const;
    bool hasStringValue(const QString &text) const { return isStringValue() && stringValue() == text; }
    bool hasChildNodes() const { return !isStringValue() && !children().empty(); }

private:
    QString m_name;
    std::variant<QString, NamedValueList> m_values;
};
