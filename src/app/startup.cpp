// The creation of the main window: settings, port, PTC start-up and the window's first state.
#include "ui/hoofdform.h"

#include "app/aboutbox.h"
#include "app/colours.h"
#include "app/settings.h"
#include "app/settingsfile.h"
#include "app/terminalstate.h"
#include "app/tooltiptiming.h"
#include "app/version.h"
#include "platform/esckey.h"
#include "transmit/transmitwindow.h"
#include "ui/layoutmath.h"
#include "ui/vkrichedit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QToolTip>

// Brings the main window from nothing to a running terminal, in an order where later steps use
// earlier ones. Without a settings file it returns false before changing anything. Otherwise the
// folder is fixed, the settings are loaded, and the port name and speed are copied into the
// terminal state, from which ShowPortPane reads them. Window, menus and port follow, then the
// timers and the first receive poll.
bool THoofdForm::FormCreate()
{
    Settings& s = settings();
    TerminalState& t = terminalState();

    // ProgramDir is still empty here, so this looks in the working directory.
    if (!settingsFileExists())
        return false;
    // LoadSettings reads from this folder, so it must be set first. Names are appended to it
    // directly, hence the closing slash: "/home/op" becomes "/home/op/", while the root "/"
    // already ends in one and stays as it is.
    s.ProgramDir = QFile::encodeName(QDir::currentPath());
    if (!s.ProgramDir.endsWith('/'))
        s.ProgramDir += '/';

    QPalette tipPalette = QToolTip::palette();
    tipPalette.setColor(QPalette::ToolTipBase, Colours::Yellow);
    tipPalette.setColor(QPalette::ToolTipText, Colours::Black);
    QToolTip::setPalette(tipPalette);
    InstallToolTipTiming();
    EscKeyState::install();

    t.ModeName = "PACTOR";
    LoadSettings();
    // A call of nothing but spaces counts as missing too.
    if (s.MyCall.trimmed().isEmpty())
        AskOwnCallAtStart();
    t.PtcReady = true;
    t.PortName = s.Portnumber;
    t.BaudValue = s.BaudRate;

    ReceiveWindow->setPlainText(QString());
    QPalette tempPalette = TempMemo->palette();
    tempPalette.setColor(QPalette::Base, Receivebar->palette().color(QPalette::Window));
    TempMemo->setPalette(tempPalette);
    MyCallCopy = s.MyCall;

    PlaceWindowAtStart();
    // Both branches touch only the maximized bit, so other window state flags survive.
    if (s.MaxScreen)
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~Qt::WindowMaximized);

    Sub_MenuMessagesOnScreenOn->setChecked(s.MessagesOnScreen);
    Sub_MenuMessagesOnScreenOff->setChecked(!s.MessagesOnScreen);

    ApplyLogBookAtStartup();

    // The comparison is exact: "on" or an empty value takes the Off branch.
    if (s.Hints == "On")
        Sub_MenuHintsOnClick();
    else
        Sub_MenuHintsOffClick();

    if (s.LeavePtcActive)
        Sub_MenuPtcOnClick();
    else
        Sub_MenuPtcOffClick();

    ShowPortPane();

    OpenPoort();
    // A port error skips only PtcStartup; the rest of the start still runs and the result is still
    // true.
    if (!t.PortError)
        PtcStartup();

    StartTimers();
    t.ReceiveChannel = 1;

    t.SplitTop = LayoutMath::SplitTop(ClientHeight(), s.TransmitscreenHeight,
                                      PageControl->height() + Receivebar->height());

    Versie->setText(QStringLiteral("Version ") + QString::fromLatin1(VersionText));
    setWindowTitle(QString::fromLocal8Bit(s.ProgramDir) + QStringLiteral("  Varnek (vk). Version ") +
                   QString::fromLatin1(VersionText));

    MaakKnopBreedte();
    MaakTabBalkHoogte();

    if (s.MaildropOn) {
        Transmitbalk->setText(QString::fromLatin1(s.Maildroptext));
        SetPaneColours(Transmitbalk, Colours::Red, Colours::White);
    }

    Error->start();
    ScheduleReceivePoll();
    return true;
}

void THoofdForm::MenuExitVarnekClick()
{
    // Goes through Qt's close event, so a handler of that event can still refuse.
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
    // With port COM1 and 9600 baud the pane reads "COM1: 9600".
    Pane8->setText(QString::fromLatin1(t.PortName) + QStringLiteral(": ") + QString::number(t.BaudValue));
}
