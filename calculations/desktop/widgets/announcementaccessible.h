#pragma once

#include <QAccessibleObject>

class Announcement;

// An Announcement as assistive technology sees it: a notification, child of its pane, whose name
// is the lines it carries. It has no place on screen.
class AnnouncementAccessible : public QAccessibleObject
{
public:
    explicit AnnouncementAccessible(Announcement* announcement);

    // Safe to call any number of times; the factory is installed once.
    static void installFactory();

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

private:
    const Announcement* announcement() const;
};
