/*
 * Answers accessibility queries about a printed pane by reading the pane's live text and geometry,
 * keeping no copy. Once the factory is installed, Qt's queries for a TextPane get this object.
 * Text offsets count into the pane's whole text, newlines included, and points and boxes are
 * converted between screen and pane coordinates here.
 */
#include "textpaneaccessible.h"
#include "announcement.h"
#include "textpane.h"

namespace
{

QAccessibleInterface* textPaneFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TextPane"))
        if (auto* pane = qobject_cast<TextPane*>(object))
            return new TextPaneAccessible(pane);
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

} // namespace

TextPaneAccessible::TextPaneAccessible(TextPane* pane)
    : QAccessibleWidget(pane, QAccessible::StaticText)
{
}

void TextPaneAccessible::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(textPaneFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QString TextPaneAccessible::text(QAccessible::Text t) const
{
    // As with a label, the shown text is the name unless the pane was given one.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return pane()->text();
    return QAccessibleWidget::text(t);
}

int TextPaneAccessible::childCount() const
{
    return QAccessibleWidget::childCount() + 1;
}

QAccessibleInterface* TextPaneAccessible::child(int index) const
{
    // The announcement sits just past the widget's own children: with none it is index 0.
    // indexOfChild must give the same number.
    if (index == QAccessibleWidget::childCount())
        return QAccessible::queryAccessibleInterface(
            const_cast<Announcement*>(pane()->announcement()));
    return QAccessibleWidget::child(index);
}

int TextPaneAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (child && child->object() == pane()->announcement())
        return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
}

void* TextPaneAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    // The cast above must name the text base, since a void pointer cannot adjust to a second base
    // later.
    return QAccessibleWidget::interface_cast(t);
}

void TextPaneAccessible::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString TextPaneAccessible::text(int startOffset, int endOffset) const
{
    // The end is exclusive: 2 to 5 gives three characters.
    return pane()->text().mid(startOffset, endOffset - startOffset);
}

int TextPaneAccessible::characterCount() const
{
    return static_cast<int>(pane()->text().size());
}

QRect TextPaneAccessible::characterRect(int offset) const
{
    const QRect box = pane()->characterBox(offset);
    // A newline's box has no width but keeps its height, so it is not null and still gets a screen
    // position.
    if (box.isNull())
        return {};
    return box.translated(pane()->mapToGlobal(QPoint(0, 0)));
}

int TextPaneAccessible::offsetAtPoint(const QPoint& point) const
{
    return pane()->offsetAt(pane()->mapFromGlobal(point));
}

QString TextPaneAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

const TextPane* TextPaneAccessible::pane() const
{
    return static_cast<const TextPane*>(widget());
}
