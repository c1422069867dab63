#include "announcementaccessible.h"
#include "announcement.h"

namespace
{

QAccessibleInterface* announcementFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("Announcement"))
        if (auto* announcement = qobject_cast<Announcement*>(object))
            return new AnnouncementAccessible(announcement);
    return nullptr;
}

} // namespace

AnnouncementAccessible::AnnouncementAccessible(Announcement* announcement)
    : QAccessibleObject(announcement)
{
}

void AnnouncementAccessible::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(announcementFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QAccessible::State AnnouncementAccessible::state() const
{
    QAccessible::State state;
    state.invisible = !announcement()->isShown();
    return state;
}

QString AnnouncementAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return announcement()->lines();
    return {};
}

QAccessibleInterface* AnnouncementAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(object()->parent());
}

const Announcement* AnnouncementAccessible::announcement() const
{
    return static_cast<const Announcement*>(object());
}
