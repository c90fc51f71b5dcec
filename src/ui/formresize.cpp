// SPDX-License-Identifier: GPL-3.0-or-later
// The main window lays itself out from its size, the tab control's font and the stored split ratio.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "app/terminalstate.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "receive/housekeeping.h"
#include "receive/streamdecoder.h"
#include "transmit/transmitpath.h"
#include "widgets/layoutmath.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include "ui/vktoolbar.h"

#include <algorithm>

namespace {
// Qt reports -1 points for a font set in pixels, hence the conversion: 16 pixels give 12 points,
// 13 give 9.75, rounded to 10.
int pointSizeOf(const QFont& font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    // A pixel-sized font: the usual 96 dots per inch give its points.
    return qRound(font.pixelSize() * 72.0 / 96.0);
}

// The document's own margin is 4 pixels by default in Qt and would add to the one set here, so it
// goes to zero first.
template<typename Edit>
void setMargins(Edit* edit)
{
    // Text keeps 6 pixels from both sides.
    edit->document()->setDocumentMargin(0);
    edit->setTextMargins(6, 6);
}
} // namespace

void THoofdForm::MaakKnopBreedte()
{
    // The width per character fits a fixed-width face; where the face is wider ("Courier New" may
    // be missing and replaced) the caption's own width wins, so that no caption is clipped.
    const int points = pointSizeOf(m_modeButtons.pactorStandby->BaseFont().font);
    // Only widths change here; FormResize sets the heights. The two disconnect buttons are not in
    // this list and keep their width, though FormResize does give them the common height.
    for (TVkSpeedButton* b :
         {m_modeButtons.pactor3Button, m_modeButtons.pactorStandby, m_modeButtons.pactorListen,
          m_modeButtons.pactorUnpro, m_modeButtons.pactorCQ, m_modeButtons.pactorConnect,
          m_modeButtons.pactorListConnect, m_modeButtons.pactorDuplex, m_modeButtons.pactorHeard, m_xmitFile,
          m_clearTransmitBuffer, m_saveBuffer, m_speedCho, m_speedHiscall, m_speedRxClear, m_speedTxClear})
        b->resize(std::max(LayoutMath::ButtonWidth(points, int(b->text().size())), b->captionFitWidth()), b->height());
    m_openLogFile->resize(std::max(LayoutMath::ButtonWidth(points, int(m_openLogFile->text().size()), true),
                                   m_openLogFile->captionFitWidth()),
                          m_openLogFile->height());
}

// Takes the height of the standby button as the measure, so that button must have its new height
// before this runs.
void THoofdForm::MaakTabBalkHoogte()
{
    const int buttonHeight = m_modeButtons.pactorStandby->height();
    m_pageControl->setFixedHeight(LayoutMath::TabBarHeight(buttonHeight));
    // The tool bars' rows are one button high.
    for (TVkToolbar* bar : {m_modeButtons.pactorToolBar, m_generalToolbar})
        bar->setRowHeight(buttonHeight);
}

// The temporary memo lies on the same rectangle as the receive window and needs the same margins
// for its text to line up.
void THoofdForm::SetEditRect()
{
    setMargins(m_receiveWindow);
    setMargins(m_transmitWindow);
    setMargins(m_tempMemo);
}

// Collects the current sizes into a LayoutInput, lets computeLayout work out the positions and
// applies them from top to bottom. It does more than layout: each run also restarts the timers,
// refreshes the model name and resets the line counts, and the first run may read the port once.
// Releasing the split bar calls it too.
void THoofdForm::FormResize()
{
    Settings& s = settings();
    TerminalState& t = terminalState();
    // Without a central widget there is nothing to measure, and the height read below would go
    // through a null pointer.
    if (!centralWidget())
        return;

    if (!s.MaildropOn)
        m_transmit->ZetTransmitbalkTerug();
    m_housekeeping->ResetScrollMark();

    LayoutMath::LayoutInput in;
    in.outerWidth = frameGeometry().width();
    in.outerHeight = frameGeometry().height();
    in.clientHeight = centralWidget()->height();
    in.tabFontPoints = pointSizeOf(m_pageControl->font());
    in.receiveBarHeight = m_receivebar->height();
    in.statusBarHeight = m_statusbalk->height();
    in.ledWidth = m_v24DataLed->width();
    in.transmitscreenHeight = s.TransmitscreenHeight;
    const LayoutMath::Layout l = LayoutMath::computeLayout(in);
    // Kept for the split bar: the first mouse move of a drag sizes the panes from this value.
    t.SplitTop = l.splitTop;

    m_receivebar->setGeometry(l.receiveBar);
    m_pageControl->move(l.pageControl.topLeft());
    // The standby button goes first because MaakTabBalkHoogte measures it; the other buttons get
    // the same height further down.
    m_modeButtons.pactorStandby->resize(m_modeButtons.pactorStandby->width(), l.buttonHeight);
    MaakTabBalkHoogte();
    m_knoppenBalk->setGeometry(l.knoppenBalk);
    // The height comes from the control itself, as MaakTabBalkHoogte has just fixed it, and not
    // from the computed layout.
    m_pageControl->setGeometry(l.pageControl.left(), l.pageControl.top(), l.pageControl.width(),
                               m_pageControl->height());
    m_generalToolbar->setGeometry(2, 2, m_knoppenBalk->width() - 4, m_knoppenBalk->height() - 4);

    m_receiveWindow->setGeometry(l.receiveWindow);
    m_tempMemo->setGeometry(l.receiveWindow);
    m_versie->move(l.versieLeft, 3);
    m_ptcTekst->move(l.ptcTekstLeft, 3);
    m_versie->adjustSize();

    m_transmitbalk->setGeometry(l.transmitBar);
    // The data LED's height centres the whole row: a bar of 20 and an LED of 12 put all five at 4.
    const int ledTop = (m_transmitbalk->height() - m_v24DataLed->height()) / 2;
    m_v24DataLed->move(l.v24DataLedLeft, ledTop);
    m_logLed->move(l.logLedLeft, ledTop);
    m_leesLed->move(l.leesLedLeft, ledTop);
    m_xOnLed->move(l.xOnLedLeft, ledTop);
    m_navtexLed->move(l.navtexLedLeft, ledTop);

    m_transmitWindow->setGeometry(l.transmitWindow);
    for (TVkSpeedButton* b :
         {m_modeButtons.pactor3Button, m_modeButtons.pactorStandby, m_modeButtons.pactorListen,
          m_modeButtons.pactorUnpro, m_modeButtons.pactorCQ, m_modeButtons.pactorConnect,
          m_modeButtons.pactorListConnect, m_modeButtons.pactorDuplex, m_modeButtons.pactorDisconnect,
          m_modeButtons.pactorHardDisconnect, m_modeButtons.pactorHeard, m_speedTxClear, m_speedRxClear, m_speedHiscall,
          m_speedCho, m_saveBuffer, m_clearTransmitBuffer, m_xmitFile, m_openLogFile})
        b->resize(b->width(), l.buttonHeight);

    m_statusbalk->setGeometry(0, centralWidget()->height() - m_statusbalk->height(), centralWidget()->width(),
                              m_statusbalk->height());
    QLabel* panes[8] = {m_pane1, m_pane2, m_pane3, m_pane4, m_pane5, m_pane6, m_pane7, m_pane8};
    for (int i = 0; i < 8; ++i)
        panes[i]->setGeometry(l.paneLeft[i], 0, l.paneWidth, m_statusbalk->height());
    // The port pane fits its text to its width.
    ShowPortPane();

    const quint8 ptcType = m_linkStatus.ptcType();
    // Another type number leaves the model name as it was, and the menu items below untouched.
    switch (ptcType) {
    case 1: m_linkStatus.setModelName("Z80 PTC"); break;
    case 2: m_linkStatus.setModelName("PTC PLUS"); break;
    case 3: m_linkStatus.setModelName("PTC IIe"); break;
    case 4: m_linkStatus.setModelName("PTC II"); break;
    case 5: m_linkStatus.setModelName("PTC II Pro"); break;
    default: break;
    }
    // Types 1 and 2 have items 2 to 10 disabled, types 3 to 5 have them enabled.
    if (ptcType >= 1 && ptcType <= 5)
        for (int n = 2; n <= 10; ++n)
            m_menus.unproItems[n]->setEnabled(ptcType >= 3);

    m_linkControl->StartTimers();

    // Runs at the first layout only, and only when the port has no error and messages are off.
    // That last condition is why setting MessagesOnScreen back to false afterwards restores the
    // operator's choice. MessagesAutoOn stays set.
    if (!t.FirstLayoutDone && !m_linkControl->portError() && !s.MessagesOnScreen) {
        // PTC messages are shown for this one read, so the answers of the start-up are seen.
        s.MessagesOnScreen = true;
        t.MessagesAutoOn = true;
        m_linkControl->LeesV24Poort();
        s.MessagesOnScreen = false;
    }
    if (!t.FirstLayoutDone) {
        t.FirstLayoutDone = true;
        m_menus.menuUnpro->menuAction()->setEnabled(true);
    }

    SetEditRect();
    // The text is set after the switch above, which may just have changed the model name, and the
    // label is then fitted to it.
    m_ptcTekst->setText(QString::fromLatin1(m_linkStatus.modelName()));
    m_ptcTekst->adjustSize();
    m_housekeeping->NoteScrollPosition();
    m_housekeeping->ScrollNaarEnd();

    // While the PTC is not ready, every layout replaces the receive window's contents with this
    // text. Nothing in this function enables the two menus again.
    if (!m_linkControl->ptcReady()) {
        m_menus.mainMenuAction->menuAction()->setEnabled(false);
        m_menus.mainMenuMailbox->menuAction()->setEnabled(false);
        m_receiveWindow->setPlainText(QStringLiteral(
            "Varnek.ini not found on disk !\r\n\nGoto the CONFIGURATION menu and:\r\n\nInstall the right "
            "Comport and Baudrate.\r\n\nStop Varnek, Switch PTC Off and On and Start again\r\n\nOnce the "
            "PTC has started Install the other parameters."));
    }
    m_decoder->resetLineCount();
    m_link->ResetTxLineCount();
}

// Only marks the drag as begun; without the mark, mouse moves over the bar have no effect.
void THoofdForm::TransmitBalkMouseDown()
{
    if (!settings().MaildropOn)
        terminalState().SplitDragging = true;
}

// y is added to the bar's present top as an offset: a top of 300 and y of 5 give 305.
void THoofdForm::TransmitbalkMouseMove(int y)
{
    TerminalState& t = terminalState();
    if (settings().MaildropOn || !t.SplitDragging)
        return;
    const LayoutMath::SplitterLimits limits =
        LayoutMath::splitterLimits(frameGeometry().height(), m_pageControl->height());
    const int barTop = m_transmitbalk->y();
    // The limits are checked against the position before the move, so one move can pass them. With
    // an upper limit of 100, a bar at 103 and y of -5, it goes to 98; the next move only sets
    // SplitTooHigh. From then on the bar stays put until release.
    if (barTop < limits.upper) {
        t.SplitTooHigh = true;
        return;
    }
    if (barTop > limits.lower) {
        t.SplitTooLow = true;
        return;
    }
    m_transmitbalk->move(m_transmitbalk->x(), barTop + y);
    // The panes follow the split of the previous move and catch up at the next one or at release.
    m_receiveWindow->resize(m_receiveWindow->width(), t.SplitTop - m_receiveWindow->y());
    m_transmitWindow->move(m_transmitWindow->x(), m_transmitbalk->height() + t.SplitTop);
    m_transmitWindow->resize(m_transmitWindow->width(),
                             centralWidget()->height() - m_transmitWindow->y() - m_statusbalk->height());
    t.SplitTop = m_transmitbalk->y();
}

// Settles the drag: a bar that passed a limit goes to that limit's release position, and the final
// place becomes the stored ratio that later layouts start from.
void THoofdForm::TransmitbalkMouseUp()
{
    Settings& s = settings();
    TerminalState& t = terminalState();
    if (s.MaildropOn)
        return;
    const LayoutMath::SplitterLimits limits =
        LayoutMath::splitterLimits(frameGeometry().height(), m_pageControl->height());
    if (t.SplitTooHigh)
        m_transmitbalk->move(m_transmitbalk->x(), limits.upperRelease);
    if (t.SplitTooLow)
        m_transmitbalk->move(m_transmitbalk->x(), limits.lowerRelease);
    // The order matters: the ratio is worked out from the corrected bar position, and FormResize
    // then reads it through TransmitscreenHeight. Laying out first would put the bar back at the
    // old split.
    t.SplitTop = m_transmitbalk->y();
    s.TransmitscreenHeight =
        LayoutMath::RatioAfterRelease(centralWidget()->height(), t.SplitTop, s.TransmitscreenHeight);
    t.SplitDragging = false;
    // Hidden during the 25 steps so that they are not seen one by one.
    m_receiveWindow->hide();
    for (int i = 0; i < 25; ++i)
        m_receiveWindow->LineUp();
    m_receiveWindow->show();
    m_housekeeping->ResetScrollMark();
    FormResize();
    // Left set, these marks would make the next release move the bar to a limit again, even after
    // a drag that stayed within both.
    t.SplitTooHigh = false;
    t.SplitTooLow = false;
}
