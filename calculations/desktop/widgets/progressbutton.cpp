/*
 * Presents a checkable tool button to assistive technology as one that expands and collapses.
 * Constructing the first button installs a factory through which Qt obtains the accessible
 * interface. That interface stores no state: it reads the button's checked flag at each query, and
 * toggling sends the event that tells listeners to look again.
 */
#include "progressbutton.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace
{

class ProgressButtonAccessible : public QAccessibleWidget
{
public:
    explicit ProgressButtonAccessible(ProgressButton* button)
        : QAccessibleWidget(button, QAccessible::ButtonDropDown)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // An accessible name set explicitly wins over the button's text.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = button()->isChecked();
        s.collapsed = !button()->isChecked();
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    ProgressButton* button() const { return static_cast<ProgressButton*>(widget()); }
};

QAccessibleInterface* progressButtonFactory(const QString& className, QObject* object)
{
    // Qt also asks with base class names, so null here lets the search go on.
    if (className == QLatin1String("ProgressButton"))
        if (auto* button = qobject_cast<ProgressButton*>(object))
            return new ProgressButtonAccessible(button);
    return nullptr;
}

} // namespace

ProgressButton::ProgressButton(QWidget* parent) : QToolButton(parent)
{
    // The static's initialiser runs once, so later buttons do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(progressButtonFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setCheckable(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setArrowType(Qt::UpArrow);
    connect(this, &QToolButton::toggled, this, [this](bool open) {
        setArrowType(open ? Qt::DownArrow : Qt::UpArrow);
        // These flags mark what changed, not the new values: closing also sets both, and state()
        // then gives expanded false, collapsed true.
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    });
}
