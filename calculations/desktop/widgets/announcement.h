#pragma once

#include <QObject>
#include <QString>

// What a screen reader is told when a pane prints new lines. Orca passes over text that appears
// in a control without focus, but it reads a notification as soon as one is shown, so the pane
// owns one, names it with the lines just printed and shows it. It is never drawn and takes no
// focus: it is not a widget, only an object that assistive technology can see.
class Announcement : public QObject
{
    Q_OBJECT

public:
    explicit Announcement(QObject* parent);

    // Names the notification with the lines and shows it, which is what makes them heard.
    void announce(const QString& lines);
    // Hides it again, silently; the lines it last carried are gone with it.
    void withdraw();

    QString lines() const { return lines_; }
    bool isShown() const { return shown_; }

private:
    QString lines_;
    bool shown_ = false;
};
