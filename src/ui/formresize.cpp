// The main window lays itself out from its size, the tab control's font and the stored split ratio.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "app/terminalstate.h"
#include "link/ptclink.h"
#include "transmit/transmitwindow.h"
#include "widgets/layoutmath.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include "ui/vktoolbar.h"

namespace {
int pointSizeOf(const QFont& font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    // A pixel-sized font: the usual 96 dots per inch give its points.
    return qRound(font.pixelSize() * 72.0 / 96.0);
}

template<typename Edit>
void setMargins(Edit* edit)
{
    // Text keeps 6 pixels from both sides.
    edit->document()->setDocumentMargin(0);
    edit->setTextMargins(6, 6);
}
} // namespace

int THoofdForm::ClientHeight() const
{
    return centralWidget()->height();
}

void THoofdForm::MaakKnopBreedte()
{
    const int points = pointSizeOf(PactorStandby->BaseFont().font);
    for (TVkSpeedButton* b : {Pactor3Button, PactorStandby, PactorListen, PactorUnpro, PactorCQ, PactorConnect,
                              PactorListConnect, PactorDuplex, PactorHeard, XmitFile, ClearTransmitBuffer, SaveBuffer,
                              SpeedCho, SpeedHiscall, SpeedRxClear, SpeedTxClear})
        b->resize(LayoutMath::ButtonWidth(points, int(b->text().size())), b->height());
    OpenLogFile->resize(LayoutMath::ButtonWidth(points, int(OpenLogFile->text().size()), true), OpenLogFile->height());
}

void THoofdForm::MaakTabBalkHoogte()
{
    const int buttonHeight = PactorStandby->height();
    PageControl->setFixedHeight(LayoutMath::TabBarHeight(buttonHeight));
    // The tool bars' rows are one button high.
    for (TVkToolbar* bar : {PactorToolBar, GeneralToolbar})
        bar->setRowHeight(buttonHeight);
}

void THoofdForm::SetEditRect()
{
    setMargins(ReceiveWindow);
    setMargins(TransmitWindow);
    setMargins(TempMemo);
}

void THoofdForm::FormResize()
{
    Settings& s = settings();
    TerminalState& t = terminalState();
    if (!centralWidget())
        return;

    if (!s.MaildropOn)
        ZetTransmitbalkTerug();
    t.ScrollMark = 0;

    LayoutMath::LayoutInput in;
    in.outerWidth = frameGeometry().width();
    in.outerHeight = frameGeometry().height();
    in.clientHeight = ClientHeight();
    in.tabFontPoints = pointSizeOf(PageControl->font());
    in.receiveBarHeight = Receivebar->height();
    in.statusBarHeight = Statusbalk->height();
    in.ledWidth = V24DataLed->width();
    in.transmitscreenHeight = s.TransmitscreenHeight;
    const LayoutMath::Layout l = LayoutMath::computeLayout(in);
    t.SplitTop = l.splitTop;

    Receivebar->setGeometry(l.receiveBar);
    PageControl->move(l.pageControl.topLeft());
    PactorStandby->resize(PactorStandby->width(), l.buttonHeight);
    MaakTabBalkHoogte();
    KnoppenBalk->setGeometry(l.knoppenBalk);
    PageControl->setGeometry(l.pageControl.left(), l.pageControl.top(), l.pageControl.width(), PageControl->height());
    PactorToolBar->setGeometry(0, 0, PACTORTab->width(), PACTORTab->height());
    GeneralToolbar->setGeometry(2, 2, KnoppenBalk->width() - 4, KnoppenBalk->height() - 4);

    ReceiveWindow->setGeometry(l.receiveWindow);
    TempMemo->setGeometry(l.receiveWindow);
    Versie->move(l.versieLeft, 3);
    PtcTekst->move(l.ptcTekstLeft, 3);
    Versie->adjustSize();

    Transmitbalk->setGeometry(l.transmitBar);
    const int ledTop = (Transmitbalk->height() - V24DataLed->height()) / 2;
    V24DataLed->move(l.v24DataLedLeft, ledTop);
    logLed->move(l.logLedLeft, ledTop);
    LeesLed->move(l.leesLedLeft, ledTop);
    XOnLed->move(l.xOnLedLeft, ledTop);
    NavtexLed->move(l.navtexLedLeft, ledTop);

    TransmitWindow->setGeometry(l.transmitWindow);
    for (TVkSpeedButton* b : {Pactor3Button, PactorStandby, PactorListen, PactorUnpro, PactorCQ, PactorConnect,
                              PactorListConnect, PactorDuplex, PactorDisconnect, PactorHardDisconnect, PactorHeard,
                              SpeedTxClear,
                              SpeedRxClear, SpeedHiscall, SpeedCho, SaveBuffer, ClearTransmitBuffer, XmitFile,
                              OpenLogFile})
        b->resize(b->width(), l.buttonHeight);

    Statusbalk->setGeometry(0, ClientHeight() - Statusbalk->height(), centralWidget()->width(), Statusbalk->height());
    QLabel* panes[8] = {Pane1, Pane2, Pane3, Pane4, Pane5, Pane6, Pane7, Pane8};
    for (int i = 0; i < 8; ++i)
        panes[i]->setGeometry(l.paneLeft[i], 0, l.paneWidth, Statusbalk->height());
    // The port pane fits its text to its width.
    ShowPortPane();

    switch (t.PtcType) {
    case 1: t.PtcModelName = "Z80 PTC"; break;
    case 2: t.PtcModelName = "PTC PLUS"; break;
    case 3: t.PtcModelName = "PTC IIe"; break;
    case 4: t.PtcModelName = "PTC II"; break;
    case 5: t.PtcModelName = "PTC II Pro"; break;
    default: break;
    }
    if (t.PtcType >= 1 && t.PtcType <= 5)
        for (int n = 2; n <= 10; ++n)
            UnproItems[n]->setEnabled(t.PtcType >= 3);

    StartTimers();

    if (!t.FirstLayoutDone && !t.PortError && !s.MessagesOnScreen) {
        // PTC messages are shown for this one read, so the answers of the start-up are seen.
        s.MessagesOnScreen = true;
        t.MessagesAutoOn = true;
        LeesV24Poort();
        s.MessagesOnScreen = false;
    }
    if (!t.FirstLayoutDone) {
        t.FirstLayoutDone = true;
        MenuUnpro->menuAction()->setEnabled(true);
    }

    SetEditRect();
    PtcTekst->setText(QString::fromLatin1(t.PtcModelName));
    PtcTekst->adjustSize();
    t.ScrollPos = ReceiveWindow->verticalScrollBar()->value();
    ScrollNaarEnd();

    if (!t.PtcReady) {
        MainMenuAction->menuAction()->setEnabled(false);
        MainMenuMailbox->menuAction()->setEnabled(false);
        ReceiveWindow->setPlainText(
            QStringLiteral("Varnek.ini not found on disk !\r\n\nGoto the CONFIGURATION menu and:\r\n\nInstall the right "
                           "Comport and Baudrate.\r\n\nStop Varnek, Switch PTC Off and On and Start again\r\n\nOnce the "
                           "PTC has started Install the other parameters."));
    }
    t.RxLineCount = 0;
    Link->ResetTxLineCount();
}

void THoofdForm::TransmitBalkMouseDown()
{
    if (!settings().MaildropOn)
        terminalState().SplitDragging = true;
}

void THoofdForm::TransmitbalkMouseMove(int y)
{
    TerminalState& t = terminalState();
    if (settings().MaildropOn || !t.SplitDragging)
        return;
    const LayoutMath::SplitterLimits limits = LayoutMath::splitterLimits(frameGeometry().height(), PageControl->height());
    const int barTop = Transmitbalk->y();
    if (barTop < limits.upper) {
        t.SplitTooHigh = true;
        return;
    }
    if (barTop > limits.lower) {
        t.SplitTooLow = true;
        return;
    }
    Transmitbalk->move(Transmitbalk->x(), barTop + y);
    // The panes follow the split of the previous move and catch up at the next one or at release.
    ReceiveWindow->resize(ReceiveWindow->width(), t.SplitTop - ReceiveWindow->y());
    TransmitWindow->move(TransmitWindow->x(), Transmitbalk->height() + t.SplitTop);
    TransmitWindow->resize(TransmitWindow->width(), ClientHeight() - TransmitWindow->y() - Statusbalk->height());
    t.SplitTop = Transmitbalk->y();
}

void THoofdForm::TransmitbalkMouseUp()
{
    Settings& s = settings();
    TerminalState& t = terminalState();
    if (s.MaildropOn)
        return;
    const LayoutMath::SplitterLimits limits = LayoutMath::splitterLimits(frameGeometry().height(), PageControl->height());
    if (t.SplitTooHigh)
        Transmitbalk->move(Transmitbalk->x(), limits.upperRelease);
    if (t.SplitTooLow)
        Transmitbalk->move(Transmitbalk->x(), limits.lowerRelease);
    t.SplitTop = Transmitbalk->y();
    s.TransmitscreenHeight = LayoutMath::RatioAfterRelease(ClientHeight(), t.SplitTop, s.TransmitscreenHeight);
    t.SplitDragging = false;
    ReceiveWindow->hide();
    for (int i = 0; i < 25; ++i)
        ReceiveWindow->LineUp();
    ReceiveWindow->show();
    t.ScrollMark = 0;
    FormResize();
    t.SplitTooHigh = false;
    t.SplitTooLow = false;
}
