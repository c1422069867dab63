/*
 * Presents a TextPane to assistive technology as static text whose name and text interface both
 * read the pane's current string. Qt calls the factory when it needs an interface for a widget,
 * and text queries then go back to the pane, so no copy can go stale.
 */
#include "textpaneaccessible.h"
#include "textpane.h"

namespace
{

QAccessibleInterface* textPaneFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TextPane"))
        if (auto* pane = qobject_cast<TextPane*>(object))
            return new TextPaneAccessible(pane);
    // Null leaves other classes to Qt's other factories.
    return nullptr;
}

} // namespace

TextPaneAccessible::TextPaneAccessible(TextPane* pane)
    : QAccessibleWidget(pane, QAccessible::StaticText)
{
}

void TextPaneAccessible::installFactory()
{
    // The static runs its initialiser once, however many panes are built, so the factory is
    // registered a single time.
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

void* TextPaneAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // Without this cast, textInterface() would return null.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void TextPaneAccessible::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

// endOffset is excluded: (3, 7) gives the 4 characters from 3 to 6.
QString TextPaneAccessible::text(int startOffset, int endOffset) const
{
    return pane()->text().mid(startOffset, endOffset - startOffset);
}

int TextPaneAccessible::characterCount() const
{
    return static_cast<int>(pane()->text().size());
}

QString TextPaneAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

const TextPane* TextPaneAccessible::pane() const
{
    // The cast holds because the constructor accepts only a TextPane.
    return static_cast<const TextPane*>(widget());
}
