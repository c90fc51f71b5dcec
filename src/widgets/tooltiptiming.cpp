// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/tooltiptiming.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {

// Qt takes the delay before a tip from the style; everything else is the style in use.
class TipTimingStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return ToolTipTiming::WakeUpDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// How long a tip stays is a property of each widget; every widget gets it before it is first shown.
class TipDurationSetter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->toolTipDuration() < 0)
                widget->setToolTipDuration(ToolTipTiming::ShownMs);
        }
        return false;
    }
};

} // namespace

void InstallToolTipTiming()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    QApplication::setStyle(new TipTimingStyle(QStyleFactory::create(QApplication::style()->name())));
    qApp->installEventFilter(new TipDurationSetter(qApp));
    // Widgets already shown were polished before the filter was there.
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->toolTipDuration() < 0)
            widget->setToolTipDuration(ToolTipTiming::ShownMs);
}
