// SPDX-License-Identifier: GPL-3.0-or-later
// The creation of the main window: settings, port, PTC start-up and the window's first state.
#include "ui/hoofdform.h"

#include "ui/aboutbox.h"
#include "app/colours.h"
#include "app/instancelock.h"
#include "app/settings.h"
#include "app/settingsfile.h"
#include "app/terminalstate.h"
#include "widgets/tooltiptiming.h"
#include "app/version.h"
#include "files/linerecordcontrol.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "platform/atomicfile.h"
#include "platform/commportdriver.h"
#include "platform/esckey.h"
#include "platform/operatordialogs.h"
#include "platform/portnames.h"
#include "platform/serialportlist.h"
#include "receive/streamdecoder.h"
#include "widgets/layoutmath.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QFile>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QToolTip>

#include <cstdio>

bool THoofdForm::FormCreate()
{
    Settings& s = settings();
    TerminalState& t = terminalState();

    // ProgramDir is still empty here, so this looks in the working directory.
    if (!settingsFileExists())
        return false;
    s.ProgramDir = QFile::encodeName(QDir::currentPath());
    if (!s.ProgramDir.endsWith('/'))
        s.ProgramDir += '/';

    // Before anything is read or opened: a second Varnek here would overwrite the first one's files.
    if (!m_instanceLock)
        m_instanceLock = new InstanceLock;
    if (m_instanceLock->take(QFile::decodeName(s.ProgramDir)) == InstanceLock::Result::HeldElsewhere) {
        OperatorDialogs::message(this, QStringLiteral("Varnek"), m_instanceLock->heldMessage(),
                                 QMessageBox::Warning, QMessageBox::Close, {{QMessageBox::Close, QStringLiteral("Quit")}});
        return false;
    }
    // Saves killed half-way left their new files; those of a Varnek still at work elsewhere stay.
    AtomicFileWriter::removeLeftovers(QFile::decodeName(s.ProgramDir));

    // A file in another encoding would read as if empty: the start would ask for the call as for a
    // new station, and the close would write a new file over the operator's.
    const QString unreadable = settingsEncodingProblem(settingsFilePath());
    if (!unreadable.isEmpty()) {
        std::fprintf(stderr, "varnek: %s\n", unreadable.toLocal8Bit().constData());
        OperatorDialogs::message(this, QStringLiteral("Warning"), unreadable, QMessageBox::Critical);
        m_startExitStatus = 1;
        return false;
    }

    QPalette tipPalette = QToolTip::palette();
    tipPalette.setColor(QPalette::ToolTipBase, Colours::Yellow);
    tipPalette.setColor(QPalette::ToolTipText, Colours::Black);
    QToolTip::setPalette(tipPalette);
    InstallToolTipTiming();
    EscKeyState::install();

    m_linkStatus.setModeName("PACTOR");
    LoadSettings();
    if (s.MyCall.trimmed().isEmpty())
        AskOwnCallAtStart();
    t.PtcReady = true;
    t.PortName = s.Portnumber;
    t.BaudValue = s.BaudRate;

    m_receiveWindow->setPlainText(QString());
    QPalette tempPalette = m_tempMemo->palette();
    tempPalette.setColor(QPalette::Base, m_receivebar->palette().color(QPalette::Window));
    m_tempMemo->setPalette(tempPalette);
    m_myCallCopy = s.MyCall;

    PlaceWindowAtStart();
    if (s.MaxScreen)
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~Qt::WindowMaximized);

    m_subMenuMessagesOnScreenOn->setChecked(s.MessagesOnScreen);
    m_subMenuMessagesOnScreenOff->setChecked(!s.MessagesOnScreen);

    ApplyLogBookAtStartup();

    if (s.Hints == "On")
        Sub_MenuHintsOnClick();
    else
        Sub_MenuHintsOffClick();

    if (s.LeavePtcActive)
        Sub_MenuPtcOnClick();
    else
        Sub_MenuPtcOffClick();

    LinkControl& link = *m_linkControl;
    link.ConfigurePort();
    ShowPortPane();
    m_lineRecord->ApplyAtStartup();

    link.OpenPoort();
    if (!t.PortError)
        link.PtcStartup();
    // After the start-up, which may clear the pane.
    link.ReportLockWarning();

    link.StartTimers();
    m_decoder->setReceiveChannel(1);

    t.SplitTop =
        LayoutMath::SplitTop(ClientHeight(), s.TransmitscreenHeight, m_pageControl->height() + m_receivebar->height());

    m_versie->setText(QStringLiteral("Version ") + QString::fromLatin1(VersionText));
    setWindowTitle(QString::fromLocal8Bit(s.ProgramDir) + QStringLiteral("  Varnek (vk). Version ") +
                   QString::fromLatin1(VersionText));

    MaakKnopBreedte();
    MaakTabBalkHoogte();

    if (s.MaildropOn) {
        m_transmitbalk->setText(QString::fromLatin1(s.Maildroptext));
        SetPaneColours(m_transmitbalk, Colours::Red, Colours::White);
    }

    m_error->start();
    ScheduleReceivePoll();
    return true;
}

void THoofdForm::MenuExitVarnekClick()
{
    close();
}

void THoofdForm::MenuAboutClick()
{
    TAboutBox about(this);
    about.exec();
}

void THoofdForm::ShowPortPane()
{
    const TerminalState& t = terminalState();
    // Which device a COM name stands for is what the operator needs to see; a path shows as its
    // short name, as a by-id path would not fit.
    const QString name = QString::fromLatin1(t.PortName);
    const QString device = ShortDeviceName(m_link->driver().devicePath());
    QString port = name;
    if (portNumberFromName(name) > 0) {
        if (device != name)
            port = name + QLatin1Char(' ') + device;
    } else if (!device.isEmpty()) {
        port = device;
    }
    const QString tail = QStringLiteral(": ") + QString::number(t.BaudValue);
    const QString text = port + tail;
    // In the pane's width: a smaller type first, down to a size still read easily; then the
    // device's name gives way in its middle, so the COM name and the speed stay readable.
    QFont font = QApplication::font(m_pane8);
    const int room = m_pane8->contentsRect().width() - 2 * m_pane8->margin() - 2;
    if (room > 0) {
        constexpr qreal SmallestPointSize = 7;
        while (QFontMetrics(font).horizontalAdvance(text) > room && font.pointSizeF() - 0.5 >= SmallestPointSize)
            font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    m_pane8->setFont(font);
    const QFontMetrics metrics(font);
    if (room > 0 && metrics.horizontalAdvance(text) > room)
        m_pane8->setText(metrics.elidedText(port, Qt::ElideMiddle, room - metrics.horizontalAdvance(tail)) + tail);
    else
        m_pane8->setText(text);
}
