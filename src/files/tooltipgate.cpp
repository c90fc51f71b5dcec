// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/tooltipgate.h"

#include "widgets/tooltiptiming.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPointer>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

// Filters tool tip events for the whole application: instance() installs one filter on qApp, and
// its eventFilter then swallows a tip, leaves it to Qt, or shows it itself, wrapped to TipWidth.
ToolTipGate& ToolTipGate::instance()
{
    // The pointer turns null when qApp deletes its child, so a later application object gets a new
    // gate.
    static QPointer<ToolTipGate> gate;
    if (!gate) {
        gate = new ToolTipGate(qApp);
        qApp->installEventFilter(gate);
    }
    return *gate;
}

QString ToolTipGate::wrapped(const QString& plainTip)
{
    // A rich-text tip is word-wrapped by Qt; a table cell of fixed width sets where.
    return QStringLiteral("<table width=\"%1\"><tr><td>").arg(TipWidth) + plainTip.toHtmlEscaped() +
           QStringLiteral("</td></tr></table>");
}

bool ToolTipGate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    if (!m_enabled) {
        QToolTip::hideText();
        return true;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    const QString tip = widget->toolTip();
    if (tip.isEmpty() || Qt::mightBeRichText(tip))
        return false;
    // A plain tip 200 pixels wide is left to Qt; at 201 it is wrapped.
    if (QFontMetrics(QToolTip::font()).horizontalAdvance(tip) <= TipWidth)
        return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), wrapped(tip), widget, QRect(),
                       ToolTipTiming::ShownMs);
    return true;
}
