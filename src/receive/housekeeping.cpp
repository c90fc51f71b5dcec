// The housekeeping tick with its scroll-back rule, the key catcher's keys and the receive pane's
// mouse and key events.
#include "ui/hoofdform.h"

#include "app/colours.h"
#include "app/settings.h"
#include "app/terminalstate.h"
#include "transmit/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>

namespace {
constexpr int TransmitPaneLimit = 4000;
} // namespace

void THoofdForm::ErrorTimer()
{
    const Settings& s = settings();
    TerminalState& t = terminalState();

    Transmitbalk->setCursor(s.MaildropOn ? Qt::ArrowCursor : Qt::SplitVCursor);

    if (t.MailWatch) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard && !clipboard->text().isEmpty() && ClipboardMailStep())
            return;
    }

    // The scroll range must be the one of the text shown, not of a burst still being laid out.
    ReceiveWindow->settleView();
    if (t.ScrollMark > t.ScrollPos)
        t.ScrollMark = t.ScrollPos;
    t.ScrollPos = ReceiveWindow->verticalScrollBar()->value();
    if (t.ScrollPos >= t.ScrollMark) {
        const bool wasReadingBack = t.ScrollBack;
        t.ScrollMark = t.ScrollPos - 1;
        t.ScrollBack = false;
        if (!ReceiveWindow->textCursor().hasSelection())
            TransmitWindow->setFocus();
        // The caption stays until the status bar is next refreshed.
        SetPaneColours(Pane1, Colours::Silver, Colours::Black);
        if (wasReadingBack)
            ScheduleReceivePoll();
    } else if (s.LogBookOn && t.ScrollBack && t.LogBookClick) {
        ReceiveWindow->setFocus();
    } else {
        TempMemo->setFocus();
        t.ScrollBack = true;
        SetLabelText(Pane1, QStringLiteral("SCROLL BACK"));
        SetPaneColours(Pane1, Colours::Red, Colours::White);
    }

    if (TransmitWindow->TextLength() > TransmitPaneLimit)
        TransmitWindow->clear();

    ReceiveWindow->viewport()->setCursor(s.LogBookOn ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void THoofdForm::tempMemoKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    TerminalState& t = terminalState();
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);

    if (key == Qt::Key_Insert && mods == Qt::ControlModifier && ReceiveWindow->textCursor().hasSelection()) {
        ReceiveWindow->copy();
        t.HisCall.clear();
        ReceiveWindow->CaretToEnd();
        TransmitWindow->setFocus();
    }

    // Moving the caret here does not end the reading back; only the next tick or ScrollNaarEnd does.
    switch (key) {
    case Qt::Key_Escape:
        ReceiveWindow->CaretToEnd();
        TransmitWindow->setFocus();
        break;
    case Qt::Key_PageUp:
        if (t.ScrollBack)
            ReceiveWindow->PageUp();
        break;
    case Qt::Key_PageDown:
        if (t.ScrollBack)
            ReceiveWindow->PageDown();
        break;
    case Qt::Key_Home:
        if (t.ScrollBack)
            ReceiveWindow->CaretToStart();
        break;
    case Qt::Key_Up:
        if (t.ScrollBack)
            ReceiveWindow->LineUp();
        break;
    case Qt::Key_Down:
        if (t.ScrollBack)
            ReceiveWindow->LineDown();
        break;
    default:
        if (!ReceiveWindow->textCursor().hasSelection()) {
            ReceiveWindow->CaretToEnd();
            TransmitWindow->setFocus();
        }
        break;
    }
}

void THoofdForm::ReceiveWindowMouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        return;
    TerminalState& t = terminalState();

    // No housekeeping tick may run inside the logbook entry form opened from here.
    Error->stop();
    if (settings().LogBookOn) {
        t.TimersStopped = true;
        t.LogBookClick = true;
        SchryfinLogBook();
    } else {
        t.PickedText = ReceiveWindow->selectedBytes();
        StartTimers();
    }
    Error->start();
    t.MenuOpen = false;
}

void THoofdForm::ReceiveWindowKeyDown()
{
    terminalState().LogBookClick = false;
    TransmitWindow->setFocus();
}

void THoofdForm::ReceiveWindowKeyPress()
{
    TransmitWindow->setFocus();
    // Inside a decoder pass the pane is laid out once at its end and then shows its end anyway;
    // moving the caret for every run would lay it out run by run.
    if (ReceiveWindow->document()->documentLayout()->signalsBlocked())
        terminalState().ScrollBack = false;
    else
        ScrollNaarEnd();
}

void THoofdForm::HerstelReceiveWindow()
{
    if (!settings().LogBookOn)
        ReceiveWindow->CaretToEnd();
    TransmitWindow->setFocus();
}
