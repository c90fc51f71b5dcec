// SPDX-License-Identifier: GPL-3.0-or-later
// The main window lays itself out from its size, the tab control's font and the stored split ratio.
#include "ui/windowlayout.h"

#include "app/settings.h"
#include "ui/generalbuttons.h"
#include "ui/modebuttons.h"
#include "ui/statuspanes.h"
#include "ui/vktoolbar.h"
#include "widgets/layoutmath.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"
#include "widgets/windowplacement.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QTabWidget>

#include <algorithm>

namespace {
// Gives every part of the main window its geometry and handles the splitter between receive and
// transmit panes. FormResize gathers the measurements through ComputeLayout, applies the result in
// an order where later steps read heights set by earlier ones, and frames the work with two
// signals. The event filter turns mouse events on the transmit bar into the splitter's press, move
// and release steps; the release stores a new ratio and ends in FormResize. m_splitTop is the
// split's current top, shared by the layout and the drag. Placement on the screen is a separate
// pair: one method reads the settings at start, the other writes them at close.
constexpr QSize FirstSize{800, 600};

// Names are compared as Latin-1 because RememberWindowPlacement stores them that way. The first
// match wins; null means that the stored screen is gone, and the caller then falls back to the
// primary one.
QScreen* screenNamed(const QByteArray& name)
{
    // A platform without screen names (one screen, offscreen) stores an empty name, which matches.
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name().toLatin1() == name)
            return screen;
    return nullptr;
}

// Qt returns -1 as the point size of a font that was set in pixels, so that case is converted: 16
// pixels give 16 * 72 / 96 = 12 points.
int pointSizeOf(const QFont& font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    // A pixel-sized font: the usual 96 dots per inch give its points.
    return qRound(font.pixelSize() * 72.0 / 96.0);
}

// Text keeps 6 pixels from both sides.
template <typename Edit> void setMargins(Edit* edit)
{
    // Decided at compile time: an edit class without document() skips this step, which lets one
    // template serve all three edits.
    if constexpr (requires { edit->document(); })
        edit->document()->setDocumentMargin(0);
    edit->setTextMargins(6, 6);
}
} // namespace

WindowLayout::WindowLayout(const Widgets& widgets, Settings& settings, QObject* parent)
    : QObject(parent), m_w(widgets), m_settings(settings)
{
    setObjectName(QStringLiteral("WindowLayout"));
    // The bar is a plain QLabel, so its mouse events are picked up here instead of in a subclass.
    m_w.transmitbalk->installEventFilter(this);
    // Without tracking, Qt sends move events only while a mouse button is held down.
    m_w.transmitbalk->setMouseTracking(false);
}

// Returning true consumes the event, so the label never sees the drag. Anything else, such as a
// press of another button, passes on to it.
bool WindowLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_w.transmitbalk)
        return QObject::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        TransmitBalkMouseDown();
        return true;
    }
    if (type == QEvent::MouseMove) {
        // The position is relative to the bar's own top edge, so y is the distance the bar still
        // has to travel: -5 means five pixels up.
        TransmitbalkMouseMove(qRound(static_cast<QMouseEvent*>(event)->position().y()));
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        TransmitbalkMouseUp();
        return true;
    }
    return false;
}

// Uses the heights the tab control and receive bar have at the moment of the call, so they must be
// set before. The central widget must exist; unlike in FormResize it is not checked.
void WindowLayout::ResetSplit()
{
    m_splitTop = LayoutMath::SplitTop(m_w.window->centralWidget()->height(), m_settings.TransmitscreenHeight,
                                      m_w.pageControl->height() + m_w.receivebar->height());
}

// Sets widths only and leaves heights alone. The point size is read from one button,
// pactorStandby, and used for all of them. The two disconnect buttons are not in the list and keep
// their widths.
void WindowLayout::MaakKnopBreedte()
{
    // The width per character fits a fixed-width face; where the face is wider ("Courier New" may
    // be missing and replaced) the caption's own width wins, so that no caption is clipped.
    const int points = pointSizeOf(m_w.modeButtons->pactorStandby->BaseFont().font);
    for (TVkSpeedButton* b :
         {m_w.modeButtons->pactor3Button, m_w.modeButtons->pactorStandby, m_w.modeButtons->pactorListen,
          m_w.modeButtons->pactorUnpro, m_w.modeButtons->pactorCQ, m_w.modeButtons->pactorConnect,
          m_w.modeButtons->pactorListConnect, m_w.modeButtons->pactorDuplex, m_w.modeButtons->pactorHeard,
          m_w.generalButtons->xmitFile, m_w.generalButtons->clearTransmitBuffer, m_w.generalButtons->saveBuffer,
          m_w.generalButtons->speedCho, m_w.generalButtons->speedHiscall, m_w.generalButtons->speedRxClear,
          m_w.generalButtons->speedTxClear})
        b->resize(std::max(LayoutMath::ButtonWidth(points, int(b->text().size())), b->captionFitWidth()), b->height());
    // Handled outside the loop because ButtonWidth gets an extra true for this button.
    m_w.generalButtons->openLogFile->resize(
        std::max(LayoutMath::ButtonWidth(points, int(m_w.generalButtons->openLogFile->text().size()), true),
                 m_w.generalButtons->openLogFile->captionFitWidth()),
        m_w.generalButtons->openLogFile->height());
}

// The height is read back from pactorStandby, so that button must have its new height before this
// is called; FormResize sees to that.
void WindowLayout::MaakTabBalkHoogte()
{
    const int buttonHeight = m_w.modeButtons->pactorStandby->height();
    m_w.pageControl->setFixedHeight(LayoutMath::TabBarHeight(buttonHeight));
    // The tool bars' rows are one button high.
    for (TVkToolbar* bar : {m_w.modeButtons->pactorToolBar, m_w.generalButtons->generalToolbar})
        bar->setRowHeight(buttonHeight);
}

void WindowLayout::SetEditRect()
{
    setMargins(m_w.receiveWindow);
    setMargins(m_w.transmitWindow);
    setMargins(m_w.tempMemo);
}

// Safe to repeat: everything is computed afresh from the present sizes and the stored ratio, so a
// split moved by hand survives only through TransmitscreenHeight. Without a central widget nothing
// happens and neither signal is sent.
void WindowLayout::FormResize()
{
    QWidget* central = m_w.window->centralWidget();
    if (!central)
        return;
    // Sent before anything is measured, so that changes made by a directly connected slot are
    // included in the layout.
    emit aboutToLayOut();
    const LayoutMath::Layout l = ComputeLayout();
    m_splitTop = l.splitTop;

    m_w.receivebar->setGeometry(l.receiveBar);
    m_w.pageControl->move(l.pageControl.topLeft());
    // Only this button is resized at this point, because MaakTabBalkHoogte takes its height for
    // the tab control and the tool bar rows. The other buttons follow further down.
    m_w.modeButtons->pactorStandby->resize(m_w.modeButtons->pactorStandby->width(), l.buttonHeight);
    MaakTabBalkHoogte();
    m_w.generalButtons->knoppenBalk->setGeometry(l.knoppenBalk);
    // The height is the one MaakTabBalkHoogte has just fixed, not the one in the computed
    // rectangle. The earlier move() only put the control in position.
    m_w.pageControl->setGeometry(l.pageControl.left(), l.pageControl.top(), l.pageControl.width(),
                                 m_w.pageControl->height());
    // Two pixels stay free on each side, hence the 4: a 200 pixel wide knoppenBalk holds a 196
    // pixel wide tool bar.
    m_w.generalButtons->generalToolbar->setGeometry(2, 2, m_w.generalButtons->knoppenBalk->width() - 4,
                                                    m_w.generalButtons->knoppenBalk->height() - 4);

    m_w.receiveWindow->setGeometry(l.receiveWindow);
    // Lies exactly over the receive window, so the two can take each other's place.
    m_w.tempMemo->setGeometry(l.receiveWindow);
    m_w.versie->move(l.versieLeft, 3);
    m_w.ptcTekst->move(l.ptcTekstLeft, 3);
    m_w.versie->adjustSize();

    m_w.transmitbalk->setGeometry(l.transmitBar);
    // Centres the LEDs vertically, with the first one's height standing for all: a 21 pixel bar
    // and an 11 pixel LED give a top of 5.
    const int ledTop = (m_w.transmitbalk->height() - m_w.statusPanes->v24DataLed->height()) / 2;
    m_w.statusPanes->v24DataLed->move(l.v24DataLedLeft, ledTop);
    m_w.statusPanes->logLed->move(l.logLedLeft, ledTop);
    m_w.statusPanes->leesLed->move(l.leesLedLeft, ledTop);
    m_w.statusPanes->xOnLed->move(l.xOnLedLeft, ledTop);
    m_w.statusPanes->navtexLed->move(l.navtexLedLeft, ledTop);

    m_w.transmitWindow->setGeometry(l.transmitWindow);
    // Heights only; each button keeps the width it has. Unlike the list in MaakKnopBreedte, this
    // one includes the two disconnect buttons.
    for (TVkSpeedButton* b :
         {m_w.modeButtons->pactor3Button, m_w.modeButtons->pactorStandby, m_w.modeButtons->pactorListen,
          m_w.modeButtons->pactorUnpro, m_w.modeButtons->pactorCQ, m_w.modeButtons->pactorConnect,
          m_w.modeButtons->pactorListConnect, m_w.modeButtons->pactorDuplex, m_w.modeButtons->pactorDisconnect,
          m_w.modeButtons->pactorHardDisconnect, m_w.modeButtons->pactorHeard, m_w.generalButtons->speedTxClear,
          m_w.generalButtons->speedRxClear, m_w.generalButtons->speedHiscall, m_w.generalButtons->speedCho,
          m_w.generalButtons->saveBuffer, m_w.generalButtons->clearTransmitBuffer, m_w.generalButtons->xmitFile,
          m_w.generalButtons->openLogFile})
        b->resize(b->width(), l.buttonHeight);

    m_w.statusPanes->statusbalk->setGeometry(0, central->height() - m_w.statusPanes->statusbalk->height(),
                                             central->width(), m_w.statusPanes->statusbalk->height());
    PlaceStatusPanes();

    SetEditRect();
    // The flag is set before the signal goes out, so a slot that asks firstLayoutDone() or starts
    // another layout already finds it true.
    const bool first = !m_firstLayoutDone;
    m_firstLayoutDone = true;
    emit laidOut(first);
}

// Only reads the widgets and changes none of them. The outer sizes include the window frame, while
// the client height is that of the central widget, which must exist.
LayoutMath::Layout WindowLayout::ComputeLayout() const
{
    const QWidget* central = m_w.window->centralWidget();
    LayoutMath::LayoutInput in;
    in.outerWidth = m_w.window->frameGeometry().width();
    in.outerHeight = m_w.window->frameGeometry().height();
    in.clientHeight = central->height();
    in.tabFontPoints = pointSizeOf(m_w.pageControl->font());
    in.receiveBarHeight = m_w.receivebar->height();
    in.statusBarHeight = m_w.statusPanes->statusbalk->height();
    in.ledWidth = m_w.statusPanes->v24DataLed->width();
    in.transmitscreenHeight = m_settings.TransmitscreenHeight;
    // isHidden() tells whether the pane itself was hidden. isVisible() would also be false as long
    // as the window is not shown, and the pane would then be left out of the first layout.
    in.rigPane = !m_w.statusPanes->rigPane->isHidden();
    // The host pane may be absent, so the pointer is tested first; the rig pane must exist.
    in.hostPane = m_w.statusPanes->hostPane && !m_w.statusPanes->hostPane->isHidden();
    return LayoutMath::computeLayout(in);
}

// Computes its own layout instead of taking one from FormResize, so it can also be called alone
// when a pane is shown or hidden.
void WindowLayout::PlaceStatusPanes()
{
    if (!m_w.window->centralWidget())
        return;
    const LayoutMath::Layout l = ComputeLayout();
    const int height = m_w.statusPanes->statusbalk->height();
    for (int i = 0; i < 8; ++i)
        m_w.statusPanes->panes[i]->setGeometry(l.paneLeft[i], 0, l.paneWidth, height);
    if (!m_w.statusPanes->rigPane->isHidden())
        m_w.statusPanes->rigPane->setGeometry(l.rigPaneLeft, 0, l.paneWidth, height);
    if (m_w.statusPanes->hostPane && !m_w.statusPanes->hostPane->isHidden())
        m_w.statusPanes->hostPane->setGeometry(l.hostPaneLeft, 0, l.paneWidth, height);
}

// While MaildropOn is set no drag starts, and the move and release handlers return early as well.
void WindowLayout::TransmitBalkMouseDown()
{
    if (!m_settings.MaildropOn)
        m_splitDragging = true;
}

void WindowLayout::TransmitbalkMouseMove(int y)
{
    if (m_settings.MaildropOn || !m_splitDragging)
        return;
    // The limits depend on the window's present height, so they are worked out at each move.
    const LayoutMath::SplitterLimits limits =
        LayoutMath::splitterLimits(m_w.window->frameGeometry().height(), m_w.pageControl->height());
    const int barTop = m_w.transmitbalk->y();
    // The test is on where the bar stands before this move. With an upper limit of 100, a bar at
    // 105 moved by -10 goes to 95; the next move finds it too high, sets the flag and leaves it
    // there. From then on it stays put until the release, which brings it back within the limits.
    if (barTop < limits.upper) {
        m_splitTooHigh = true;
        return;
    }
    if (barTop > limits.lower) {
        m_splitTooLow = true;
        return;
    }
    m_w.transmitbalk->move(m_w.transmitbalk->x(), barTop + y);
    // The panes follow the split of the previous move and catch up at the next one or at release.
    m_w.receiveWindow->resize(m_w.receiveWindow->width(), m_splitTop - m_w.receiveWindow->y());
    // Moved before it is resized, because the height below is computed from the new y: in a 600
    // pixel central widget with a 20 pixel status bar, a top of 400 leaves 180.
    m_w.transmitWindow->move(m_w.transmitWindow->x(), m_w.transmitbalk->height() + m_splitTop);
    m_w.transmitWindow->resize(m_w.transmitWindow->width(), m_w.window->centralWidget()->height() -
                                                                m_w.transmitWindow->y() -
                                                                m_w.statusPanes->statusbalk->height());
    // Must come last: the panes above still needed the previous value.
    m_splitTop = m_w.transmitbalk->y();
}

void WindowLayout::TransmitbalkMouseUp()
{
    Settings& s = m_settings;
    if (s.MaildropOn)
        return;
    const LayoutMath::SplitterLimits limits =
        LayoutMath::splitterLimits(m_w.window->frameGeometry().height(), m_w.pageControl->height());
    // A bar that ran past a limit is put at that limit's release position before the split is read
    // from it.
    if (m_splitTooHigh)
        m_w.transmitbalk->move(m_w.transmitbalk->x(), limits.upperRelease);
    if (m_splitTooLow)
        m_w.transmitbalk->move(m_w.transmitbalk->x(), limits.lowerRelease);
    m_splitTop = m_w.transmitbalk->y();
    // The ratio has to be stored before FormResize, which computes the split from it and would
    // otherwise return the bar to its old place.
    s.TransmitscreenHeight =
        LayoutMath::RatioAfterRelease(m_w.window->centralWidget()->height(), m_splitTop, s.TransmitscreenHeight);
    m_splitDragging = false;
    // Hidden during the line-ups, so the intermediate positions are not painted.
    m_w.receiveWindow->hide();
    for (int i = 0; i < 25; ++i)
        m_w.receiveWindow->LineUp();
    m_w.receiveWindow->show();
    FormResize();
    // Cleared only after the layout, so slots of its two signals can still see through
    // splitTooHigh() and splitTooLow() how the drag ended.
    m_splitTooHigh = false;
    m_splitTooLow = false;
}

void WindowLayout::PlaceWindowAtStart()
{
    const Settings& s = m_settings;
    // Without a valid rectangle the screen name is not looked up at all, since an empty name could
    // match a nameless screen.
    QScreen* stored = s.WindowRect.isValid() ? screenNamed(s.WindowScreen) : nullptr;
    // When there is no screen at all, size and position stay as they are, but the maximised state
    // below is still applied.
    if (QScreen* screen = stored ? stored : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QMargins frame = WindowPlacement::FrameOf(m_w.window);
        QRect inside;
        if (stored) {
            // The stored rectangle mixes two things: the frame's corner and the inside's size.
            // With a frame of 8 left and 30 top, a stored corner of (100, 100) becomes (108, 130)
            // for the inside, and move() below subtracts the same margins again.
            inside = QRect(s.WindowRect.topLeft() + QPoint(frame.left(), frame.top()), s.WindowRect.size());
            inside = WindowPlacement::FitWithin(inside, frame, area);
        } else {
            // First start, or its screen is gone: the first size, centred on the main screen.
            const QSize size = s.WindowRect.isValid() ? s.WindowRect.size() : FirstSize;
            inside = WindowPlacement::CentredOn(area, size, frame, area);
        }
        // move() places the frame, resize() sets the inside, as pos() and size() read them at close.
        m_w.window->resize(inside.size());
        m_w.window->move(inside.topLeft() - QPoint(frame.left(), frame.top()));
    }
    // Only the maximised bit is changed; other window state bits are kept.
    if (s.MaxScreen)
        m_w.window->setWindowState(m_w.window->windowState() | Qt::WindowMaximized);
    else
        m_w.window->setWindowState(m_w.window->windowState() & ~Qt::WindowMaximized);
}

// Writes the same mixed form that PlaceWindowAtStart reads, frame corner with inside size, so both
// must change together. The maximised state itself is not stored here.
void WindowLayout::RememberWindowPlacement()
{
    Settings& s = m_settings;
    const bool normal =
        !(m_w.window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    if (normal) {
        // pos() is the frame's corner, also for a window that was never shown.
        s.WindowRect = QRect(m_w.window->pos(), m_w.window->size());
    } else {
        // For a maximised, full-screen or minimised window, this is the place it returns to. It
        // excludes the frame, hence the margins subtracted below.
        const QRect inside = m_w.window->normalGeometry();
        // Nothing is written in this case, not even the screen name, so the earlier rectangle and
        // screen stay together.
        if (!inside.isValid())
            return;
        const QMargins frame = WindowPlacement::FrameOf(m_w.window);
        s.WindowRect = QRect(inside.topLeft() - QPoint(frame.left(), frame.top()), inside.size());
    }
    if (const QScreen* screen = m_w.window->screen())
        s.WindowScreen = screen->name().toLatin1();
}
