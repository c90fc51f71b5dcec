// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/statuspanes.h"

#include "app/colours.h"
#include "widgets/labelcolours.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPalette>

namespace {
// Makes one light as a child of parent, which then owns it. The caption and palette given here are
// what initialise() later reads back into the model. Only the size is set; the light's place in
// the bar is left to others.
QLabel* makeLed(QWidget* parent, const char* name, const QString& caption, const QString& hint, int width)
{
    auto* led = new QLabel(caption, parent);
    led->setObjectName(QString::fromLatin1(name));
    led->setAlignment(Qt::AlignCenter);
    led->setFrameShape(QFrame::Panel);
    led->setFrameShadow(QFrame::Sunken);
    // A child label fills its own background only with this set; without it a change of the
    // light's Window colour would not show.
    led->setAutoFillBackground(true);
    led->setToolTip(hint);
    led->resize(width, 18);
    return led;
}

// Makes one sunken field, empty and without a size of its own. Like the lights, it belongs to its
// parent widget.
QLabel* makePane(QWidget* parent, const char* name, const QString& hint)
{
    auto* pane = new QLabel(parent);
    pane->setObjectName(QString::fromLatin1(name));
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setAutoFillBackground(true);
    pane->setToolTip(hint);
    // QLabel guesses by default whether a text is rich text. Plain text keeps a received or device
    // text with angle brackets from being read as markup.
    pane->setTextFormat(Qt::PlainText);
    return pane;
}
} // namespace

// Must run before initialise() or paint(), which reach four of these lights and the bar through
// widgetFor(). navtexLed is not among them: the model has no item for it here, so paint() leaves
// it alone.
void StatusPanes::buildLights(QLabel& transmitBar)
{
    navtexLed = makeLed(&transmitBar, "NavtexLed", QStringLiteral("Navtex"), {}, 48);
    xOnLed = makeLed(&transmitBar, "XOnLed", QStringLiteral("Xon"), {}, 40);
    leesLed = makeLed(&transmitBar, "LeesLed", QStringLiteral("Disk"), QStringLiteral("Disk reading or writing"), 40);
    logLed = makeLed(&transmitBar, "logLed", QStringLiteral("Log"), QStringLiteral("Log File"), 40);
    v24DataLed = makeLed(&transmitBar, "V24DataLed", QStringLiteral("Data"), {}, 40);
    // The parameter hides the member of the same name, so this-> is needed to store the bar.
    this->transmitBar = &transmitBar;
}

// Must also run before initialise(). The index in panes is one less than the pane's number:
// panes[0] to panes[6] are served by the model as Pane1 to Pane7, while panes[7] is written by
// showPort().
void StatusPanes::buildBar(QWidget& clientArea)
{
    statusbalk = new QFrame(&clientArea);
    statusbalk->setObjectName(QStringLiteral("Statusbalk"));
    statusbalk->resize(statusbalk->width(), 19);
    // The panes are an eighth of the window wide each; the status bar's small font lets their texts
    // ("PACTOR(Level 2)", "Number of ...") fit in them.
    QFont statusFont = statusbalk->font();
    statusFont.setPixelSize(11);
    statusbalk->setFont(statusFont);
    panes[0] = makePane(statusbalk, "Pane1", QStringLiteral("PTC Mode"));
    panes[1] = makePane(statusbalk, "Pane2", QStringLiteral("SubMode"));
    panes[2] = makePane(statusbalk, "Pane3", QStringLiteral("HisCall"));
    panes[3] = makePane(statusbalk, "Pane4", QStringLiteral("PTC Status"));
    panes[4] = makePane(statusbalk, "Pane5", QStringLiteral("Recv/Transm."));
    panes[5] = makePane(statusbalk, "Pane6", QStringLiteral("Number of Char in Recv Buffer"));
    panes[6] = makePane(statusbalk, "Pane7", QStringLiteral("Number of Char. in Databuffer"));
    panes[7] = makePane(statusbalk, "Pane8", QStringLiteral("Com port"));
    rigPane = makePane(statusbalk, "RigPane", QStringLiteral("Rig"));
    rigPane->hide();
}

// Gives the label that shows an item, or null for ItemCount, which is a count and not an item. The
// switch has no default, so a compiler that warns about unhandled enum values points out a newly
// added item.
QLabel* StatusPanes::widgetFor(StatusModel::Item item) const
{
    switch (item) {
    case StatusModel::Pane1:
    case StatusModel::Pane2:
    case StatusModel::Pane3:
    case StatusModel::Pane4:
    case StatusModel::Pane5:
    case StatusModel::Pane6:
    case StatusModel::Pane7:
        // Relies on Pane1 to Pane7 having consecutive values: Pane3 - Pane1 is 2, and panes[2] is
        // the HisCall pane.
        return panes[item - StatusModel::Pane1];
    case StatusModel::DataLight:
        return v24DataLed;
    case StatusModel::DiskLight:
        return leesLed;
    case StatusModel::XonLight:
        return xOnLed;
    case StatusModel::LogLight:
        return logLed;
    case StatusModel::TransmitBar:
        return transmitBar;
    case StatusModel::ItemCount:
        break;
    }
    return nullptr;
}

// Needs both build functions to have run, as the labels are used without a null check. It copies
// each label's text and two colours into the model, sets the lights on top of that, and paints.
void StatusPanes::initialise(StatusModel& model) const
{
    for (int i = 0; i < StatusModel::ItemCount; ++i) {
        const auto item = static_cast<StatusModel::Item>(i);
        const QLabel* label = widgetFor(item);
        model.initialise(item, label->text(), label->palette().color(QPalette::Window),
                         label->palette().color(QPalette::WindowText));
    }
    // The lights start green, painted at once: the window is never shown with them uncoloured.
    for (StatusModel::Item light :
         {StatusModel::XonLight, StatusModel::DiskLight, StatusModel::LogLight, StatusModel::DataLight})
        model.setColours(light, Colours::Lime, Colours::Black);
    paint(model);
}

void StatusPanes::paint(StatusModel& model) const
{
    const auto changes = model.takeChanges();
    for (int i = 0; i < StatusModel::ItemCount; ++i) {
        if (!changes[i])
            continue;
        const auto item = static_cast<StatusModel::Item>(i);
        QLabel* label = widgetFor(item);
        // The comparison spares the label a repaint when a text has changed and changed back
        // between two calls.
        if ((changes[i] & StatusModel::TextChange) && label->text() != model.text(item))
            label->setText(model.text(item));
        if (changes[i] & StatusModel::ColourChange)
            SetLabelColours(*label, model.fill(item), model.textColour(item));
    }
}

// Fits port and tail into Pane8 in two steps, smaller type and then a shortened port. It measures
// the pane as it is now, so a later change of width needs another call.
void StatusPanes::showPort(const QString& port, const QString& tail) const
{
    QLabel* pane8 = panes[7];
    const QString text = port + tail;
    // In the pane's width: a smaller type first, down to a size still read easily; then the
    // device's name gives way in its middle, so the COM name and the speed stay readable.
    QFont font = QApplication::font(pane8);
    // The width inside the frame, less the label's margin on both sides and two spare pixels: 120
    // inside with no margin leaves 118. Zero or less means the pane has no usable width yet, and
    // the text is then set whole in the normal font.
    const int room = pane8->contentsRect().width() - 2 * pane8->margin() - 2;
    if (room > 0) {
        constexpr qreal SmallestPointSize = 7;
        // Goes down half a point at a time and stops at 7: from 8 it tries 7.5 and 7, but not 6.5.
        // Each call starts again from the application's font, so a shorter text gets its larger
        // type back.
        while (QFontMetrics(font).horizontalAdvance(text) > room && font.pointSizeF() - 0.5 >= SmallestPointSize)
            font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    pane8->setFont(font);
    const QFontMetrics metrics(font);
    // Only port is shortened; the tail's width is set aside first. With room 100 and a tail of 40,
    // port gets 60 and the tail is appended whole.
    if (room > 0 && metrics.horizontalAdvance(text) > room)
        pane8->setText(metrics.elidedText(port, Qt::ElideMiddle, room - metrics.horizontalAdvance(tail)) + tail);
    else
        pane8->setText(text);
}
