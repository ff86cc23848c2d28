/*
 * Chooses which accessible an editor view gets, by whether assistive technology is active. Qt asks
 * the factory when a view is first queried; while nothing listens it hands out a plain one and
 * remembers the view. On activation the observer deletes those, so the next query builds a new
 * one.
 */
#include "query/editor/EditorAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <mutex>
#include <utility>
#include <vector>

namespace {

class PlainWhileNoneListens : public QAccessible::ActivationObserver
{
public:
    bool listening() const { return m_listening || QAccessible::isActive(); }

    QAccessibleInterface *plain(QWidget *view)
    {
        std::erase_if(m_viewsGivenPlain, [](const QPointer<QWidget> &v) { return v.isNull(); });
        m_viewsGivenPlain.emplace_back(view);
        return new QAccessibleWidget(view, QAccessible::EditableText);
    }

    void accessibilityActiveChanged(bool active) override
    {
        // Set before the loop, so that a query made inside it cannot be given a plain accessible
        // again.
        m_listening = active;
        if (!active)
            return;
        // Views destroyed since then read as null and are passed over.
        for (const QPointer<QWidget> &view : std::exchange(m_viewsGivenPlain, {}))
            if (QAccessibleInterface *given = view ? QAccessible::queryAccessibleInterface(view) : nullptr)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(given));
    }

private:
    bool m_listening = false;
    std::vector<QPointer<QWidget>> m_viewsGivenPlain;
};

// Lives as long as the factory list that refers to it.
PlainWhileNoneListens &observer()
{
    static auto *one = new PlainWhileNoneListens;
    return *one;
}

QAccessibleInterface *editorAccessible(const QString &className, QObject *object)
{
    // Returning null lets Qt go on to its other factories. The widget check also guards the
    // static_cast below.
    if (className != QLatin1String("KorvaneScintillaView") || !object || !object->isWidgetType() ||
        observer().listening())
        return nullptr;
    return observer().plain(static_cast<QWidget *>(object));
}

} // namespace

void InstallEditorAccessibility()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QAccessible::installActivationObserver(&observer());
        QAccessible::installFactory(editorAccessible);
    });
}
