#include "announcement.h"
#include "announcementaccessible.h"

#include <QAccessible>

Announcement::Announcement(QObject* parent) : QObject(parent)
{
    AnnouncementAccessible::installFactory();
}

void Announcement::announce(const QString& lines)
{
    lines_ = lines;
    shown_ = true;
    // The name changes first: a client that keeps a copy of the name then reads the new lines,
    // not the ones it was told before.
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    QAccessibleEvent show(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&show);
}

void Announcement::withdraw()
{
    if (!shown_)
        return;
    lines_.clear();
    shown_ = false;
    QAccessibleEvent hide(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hide);
}
