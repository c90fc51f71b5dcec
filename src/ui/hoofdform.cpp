#include "ui/hoofdform.h"

#include "app/colours.h"
#include "app/instancelock.h"
#include "app/settings.h"
#include "app/terminalstate.h"
#include "files/filecommands.h"
#include "files/generalfiledialog.h"
#include "files/menuhousekeeping.h"
#include "files/receivelogcontrol.h"
#include "link/linkcontrol.h"
#include "logbook/logbookcontroller.h"
#include "modes/calling.h"
#include "modes/mailbox.h"
#include "modes/modecommands.h"
#include "modes/owncall.h"
#include "link/ptclink.h"
#include "platform/operatordialogs.h"
#include "receive/heardstations.h"
#include "receive/housekeeping.h"
#include "receive/receivepane.h"
#include "receive/statusbar.h"
#include "receive/statusmodel.h"
#include "receive/streamdecoder.h"
#include "transmit/transmitpath.h"
#include "ui/hoofdformservices.h"
#include "widgets/framepacer.h"
#include "widgets/labelcolours.h"
#include "widgets/panecolours.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTimer>
#include "ui/vktoolbar.h"

namespace {
THoofdForm* theMainWindow = nullptr;

QLabel* makeLed(QWidget* parent, const char* name, const QString& caption, const QString& hint, int width)
{
    auto* led = new QLabel(caption, parent);
    led->setObjectName(QString::fromLatin1(name));
    led->setAlignment(Qt::AlignCenter);
    led->setFrameShape(QFrame::Panel);
    led->setFrameShadow(QFrame::Sunken);
    led->setAutoFillBackground(true);
    led->setToolTip(hint);
    led->resize(width, 18);
    return led;
}

QLabel* makePane(QWidget* parent, const char* name, const QString& hint)
{
    auto* pane = new QLabel(parent);
    pane->setObjectName(QString::fromLatin1(name));
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setAutoFillBackground(true);
    pane->setToolTip(hint);
    pane->setTextFormat(Qt::PlainText);
    return pane;
}
} // namespace

THoofdForm* HoofdForm()
{
    return theMainWindow;
}

THoofdForm::THoofdForm(QWidget* parent)
    : QMainWindow(parent)
{
    theMainWindow = this;
    setObjectName(QStringLiteral("HoofdForm"));
    // The window opens at a size that shows every button; the layout follows any other size.
    resize(800, 600);
    setMinimumSize(400, 300);
    BuildWidgets();
    BuildMenus();
    m_transmit = new TransmitPath(*m_linkControl, *Link, *m_housekeeping, *m_status, *TransmitWindow, *ReceiveWindow,
                                  *Transmitbalk, *Receivebar, *MenuMaildropCheck, *this, this);
    BuildSubsystems();
    ConnectSubsystems();
    AddKeysToToolTips();
    WireEvents();
    HookReceivePane();
}

THoofdForm::~THoofdForm()
{
    // The subsystem objects end before the widgets do: a menu still on screen then must not report
    // its closing to them.
    for (QMenu* menu : MenusWithOpenStep())
        disconnect(menu, nullptr, this, nullptr);
    delete m_decoder;
    delete m_heardStations;
    delete m_receiveSink;
    delete m_instanceLock;
    if (theMainWindow == this)
        theMainWindow = nullptr;
}

TVkSpeedButton* makeToolButton(TVkToolbar* bar, const char* name, const QString& caption, const QString& hint)
{
    auto* button = new TVkSpeedButton(bar);
    button->useToolbarFonts();
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    bar->addWidget(button);
    return button;
}

void THoofdForm::BuildWidgets()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(central);

    PageControl = new QTabWidget(central);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    QFont tabFont(QStringLiteral("MS Sans Serif"));
    tabFont.setPointSize(9);
    PageControl->setFont(tabFont);
    PageControl->setCursor(Qt::PointingHandCursor);
    PACTORTab = new QWidget;
    PACTORTab->setObjectName(QStringLiteral("PACTORTab"));
    PageControl->addTab(PACTORTab, QStringLiteral("PACTOR"));
    PactorToolBar = new TVkToolbar(PACTORTab);
    PactorToolBar->setObjectName(QStringLiteral("PactorToolBar"));
    Pactor3Button = makeToolButton(PactorToolBar, "Pactor3Button", QStringLiteral("P III"), {});
    PactorStandby = makeToolButton(PactorToolBar, "PactorStandby", QStringLiteral("Standby"),
                                   QStringLiteral("Goto Standby mode"));
    PactorListen = makeToolButton(PactorToolBar, "PactorListen", QStringLiteral("Listen"), QStringLiteral("Listen Mode"));
    PactorUnpro = makeToolButton(PactorToolBar, "PactorUnpro", QStringLiteral("Unpro"), QStringLiteral("Unpro Transmit"));
    PactorCQ = makeToolButton(PactorToolBar, "PactorCQ", QStringLiteral("CQ"), QStringLiteral("Call CQ"));
    PactorConnect = makeToolButton(PactorToolBar, "PactorConnect", QStringLiteral("Connect"),
                                   QStringLiteral("Connect to a station"));
    PactorListConnect = makeToolButton(PactorToolBar, "PactorListConnect", QStringLiteral("ListCall"),
                                       QStringLiteral("Call a station from Pelgrin.cal"));
    PactorDuplex = makeToolButton(PactorToolBar, "PactorDuplex", QStringLiteral("Duplex"),
                                  QStringLiteral("Toggle Duplex mode for Pactor"));
    // The two picture buttons: a red and a dark red stop sign drawn as text glyphs.
    PactorDisconnect = makeToolButton(PactorToolBar, "PactorDisconnect", QStringLiteral("\u25A0"),
                                      QStringLiteral("Disconnect in Emergency"));
    PactorHardDisconnect = makeToolButton(PactorToolBar, "PactorHardDisconnect", QStringLiteral("\u25A0\u25A0"),
                                          QStringLiteral("Disconnect"));
    PactorDisconnect->resize(35, PactorDisconnect->height());
    PactorHardDisconnect->resize(35, PactorHardDisconnect->height());
    PactorHeard = makeToolButton(PactorToolBar, "PactorHeard", QStringLiteral("Heard"),
                                 QStringLiteral("The stations heard since the start"));
    ModeButtonGroup = new QButtonGroup(this);
    ModeButtonGroup->setExclusive(true);
    for (TVkSpeedButton* b : {PactorStandby, PactorListen, PactorUnpro}) {
        b->setCheckable(true);
        ModeButtonGroup->addButton(b);
    }

    KnoppenBalk = new QFrame(central);
    KnoppenBalk->setObjectName(QStringLiteral("KnoppenBalk"));
    KnoppenBalk->setFrameShape(QFrame::Panel);
    KnoppenBalk->setFrameShadow(QFrame::Raised);
    GeneralToolbar = new TVkToolbar(KnoppenBalk);
    GeneralToolbar->setObjectName(QStringLiteral("GeneralToolbar"));
    OpenLogFile = makeToolButton(GeneralToolbar, "OpenLogFile", QStringLiteral("Open Log"), QStringLiteral("Open Log File"));
    XmitFile = makeToolButton(GeneralToolbar, "XmitFile", QStringLiteral("Xmit File"),
                              QStringLiteral("Transmit a file (only if Transmitting or connected)"));
    ClearTransmitBuffer = makeToolButton(GeneralToolbar, "ClearTransmitBuffer", QStringLiteral("CLR"),
                                         QStringLiteral("Clear Transmit Buffer"));
    SaveBuffer = makeToolButton(GeneralToolbar, "SaveBuffer", QStringLiteral("Save B."),
                                QStringLiteral("Save Receive Buffer to a File"));
    SpeedCho = makeToolButton(GeneralToolbar, "SpeedCho", QStringLiteral("CHO"), QStringLiteral("Change Transmit Direction"));
    SpeedHiscall = makeToolButton(GeneralToolbar, "SpeedHiscall", QStringLiteral("His de My"),
                                  QStringLiteral("Transmit Hiscall de Mycall"));
    SpeedRxClear = makeToolButton(GeneralToolbar, "SpeedRxClear", QStringLiteral("Clear RX"),
                                  QStringLiteral("Clear Receive Screen"));
    SpeedTxClear = makeToolButton(GeneralToolbar, "SpeedTxClear", QStringLiteral("Clear TX"),
                                  QStringLiteral("Clear Transmit Screen"));

    Receivebar = new QLabel(QStringLiteral("Receive"), central);
    Receivebar->setObjectName(QStringLiteral("Receivebar"));
    Receivebar->setAlignment(Qt::AlignCenter);
    Receivebar->setFrameShape(QFrame::Panel);
    Receivebar->setFrameShadow(QFrame::Raised);
    Receivebar->setAutoFillBackground(true);
    Receivebar->resize(Receivebar->width(), 23);
    Receivebar->setMouseTracking(true);
    Versie = new QLabel(Receivebar);
    Versie->setObjectName(QStringLiteral("Versie"));
    PtcTekst = new QLabel(Receivebar);
    PtcTekst->setObjectName(QStringLiteral("PtcTekst"));

    // The key catcher lies under the receive pane with the same bounds; it only ever has the focus.
    TempMemo = new TKeyCatcher(central);
    TempMemo->setObjectName(QStringLiteral("TempMemo"));
    TempMemo->setFrameShape(QFrame::NoFrame);
    TempMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TempMemo->setMouseTracking(true);

    ReceiveWindow = new TVkRichEdit(central);
    ReceiveWindow->setObjectName(QStringLiteral("ReceiveWindow"));
    // What was received is a record: keys typed there go to the transmit pane (the key handlers) and
    // never change the received text; selecting and copying still work.
    ReceiveWindow->setReadOnly(true);
    ReceiveWindow->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    ReceiveWindow->setMouseTracking(true);
    ReceiveWindow->viewport()->setMouseTracking(true);

    Transmitbalk = new QLabel(central);
    Transmitbalk->setObjectName(QStringLiteral("Transmitbalk"));
    Transmitbalk->setAlignment(Qt::AlignCenter);
    Transmitbalk->setFrameShape(QFrame::Panel);
    Transmitbalk->setFrameShadow(QFrame::Raised);
    Transmitbalk->setAutoFillBackground(true);
    Transmitbalk->setCursor(Qt::SplitVCursor);
    Transmitbalk->resize(Transmitbalk->width(), 24);
    NavtexLed = makeLed(Transmitbalk, "NavtexLed", QStringLiteral("Navtex"), {}, 48);
    XOnLed = makeLed(Transmitbalk, "XOnLed", QStringLiteral("Xon"), {}, 40);
    LeesLed = makeLed(Transmitbalk, "LeesLed", QStringLiteral("Disk"), QStringLiteral("Disk reading or writing"), 40);
    logLed = makeLed(Transmitbalk, "logLed", QStringLiteral("Log"), QStringLiteral("Log File"), 40);
    V24DataLed = makeLed(Transmitbalk, "V24DataLed", QStringLiteral("Data"), {}, 40);
    SetPaneColours(XOnLed, Colours::Lime, Colours::Black);
    SetPaneColours(LeesLed, Colours::Lime, Colours::Black);
    SetPaneColours(logLed, Colours::Lime, Colours::Black);
    SetPaneColours(V24DataLed, Colours::Lime, Colours::Black);

    TransmitWindow = new TTransmitWindow(central);
    QFont transmitFont(QStringLiteral("System"));
    transmitFont.setPixelSize(12);
    transmitFont.setBold(true);
    TransmitWindow->setFont(transmitFont);
    // Blue on silver, and light text on dark grey under a dark desktop, as the receive pane.
    const bool darkDesktop = PaneColours::IsDarkPalette(QApplication::palette());
    ReceiveWindow->setDarkColours(darkDesktop);
    QPalette transmitPalette = TransmitWindow->palette();
    transmitPalette.setColor(QPalette::Base, darkDesktop ? PaneColours::DarkTransmitBackground : Colours::Silver);
    transmitPalette.setColor(QPalette::Text, darkDesktop ? PaneColours::DarkTransmitText : Colours::Blue);
    TransmitWindow->setPalette(transmitPalette);
    TransmitWindow->setMouseTracking(true);
    TransmitWindow->viewport()->setMouseTracking(true);

    Statusbalk = new QFrame(central);
    Statusbalk->setObjectName(QStringLiteral("Statusbalk"));
    Statusbalk->resize(Statusbalk->width(), 19);
    // The panes are an eighth of the window wide each; the status bar's small font lets their texts
    // ("PACTOR(Level 2)", "Number of ...") fit in them.
    QFont statusFont = Statusbalk->font();
    statusFont.setPixelSize(11);
    Statusbalk->setFont(statusFont);
    Pane1 = makePane(Statusbalk, "Pane1", QStringLiteral("PTC Mode"));
    Pane2 = makePane(Statusbalk, "Pane2", QStringLiteral("SubMode"));
    Pane3 = makePane(Statusbalk, "Pane3", QStringLiteral("HisCall"));
    Pane4 = makePane(Statusbalk, "Pane4", QStringLiteral("PTC Status"));
    Pane5 = makePane(Statusbalk, "Pane5", QStringLiteral("Recv/Transm."));
    Pane6 = makePane(Statusbalk, "Pane6", QStringLiteral("Number of Char in Recv Buffer"));
    Pane7 = makePane(Statusbalk, "Pane7", QStringLiteral("Number of Char. in Databuffer"));
    Pane8 = makePane(Statusbalk, "Pane8", QStringLiteral("Com port"));

    Error = new QTimer(this);
    Error->setObjectName(QStringLiteral("Error"));
    Error->setInterval(1713);
    Error->setTimerType(Qt::PreciseTimer);

    Link = new PtcLink(this);
    Link->setObjectName(QStringLiteral("Link"));
    Link->setPausedQuery([] {
        const TerminalState& t = terminalState();
        return t.ScrollBack || t.TimersStopped || t.MenuOpen;
    });

    m_linkControl = new LinkControl(*Link, *ReceiveWindow, *TransmitWindow, *XOnLed, *this, this);

    m_receiveSink = new ReceivePane(*ReceiveWindow);
    m_decoder = new StreamDecoder(*m_receiveSink);
    CreateHeardList();

    // From here on the panes and lights that show received state are changed in the status model
    // and shown once a display frame, together with the receive pane.
    m_framePacer = new FramePacer(this);
    ReceiveWindow->setFramePacer(m_framePacer);
    m_status = new StatusModel(this);
    for (int i = 0; i < StatusModel::ItemCount; ++i) {
        const auto item = static_cast<StatusModel::Item>(i);
        const QLabel* label = StatusWidget(item);
        m_status->initialise(item, label->text(), label->palette().color(QPalette::Window),
                             label->palette().color(QPalette::WindowText));
    }
    connect(m_status, &StatusModel::changed, m_framePacer, &FramePacer::request);
    m_statusBar = new StatusBar(*m_status, *m_linkControl, *Receivebar, *logLed, this);
    m_housekeeping = std::make_unique<Housekeeping>(*ReceiveWindow, *TransmitWindow, *TempMemo, *m_status, *m_linkControl);
    connect(m_framePacer, &FramePacer::frame, this, &THoofdForm::ShowFrame);

    OpenfileDialogTitle = QStringLiteral("Pelgrin");
    OpenfileDialogFilter = QStringLiteral("All files(*.*)");
}

QLabel* THoofdForm::StatusWidget(StatusModel::Item item) const
{
    switch (item) {
    case StatusModel::Pane1: return Pane1;
    case StatusModel::Pane2: return Pane2;
    case StatusModel::Pane3: return Pane3;
    case StatusModel::Pane4: return Pane4;
    case StatusModel::Pane5: return Pane5;
    case StatusModel::Pane6: return Pane6;
    case StatusModel::Pane7: return Pane7;
    case StatusModel::DataLight: return V24DataLed;
    case StatusModel::DiskLight: return LeesLed;
    case StatusModel::ItemCount: break;
    }
    return nullptr;
}

int THoofdForm::StatusItemOf(const QLabel* label) const
{
    if (!m_status)
        return -1;
    for (int i = 0; i < StatusModel::ItemCount; ++i)
        if (StatusWidget(static_cast<StatusModel::Item>(i)) == label)
            return i;
    return -1;
}

void THoofdForm::SetPaneColours(QLabel* pane, const QColor& fill, const QColor& text)
{
    if (const int item = StatusItemOf(pane); item >= 0) {
        m_status->setColours(static_cast<StatusModel::Item>(item), fill, text);
        return;
    }
    ApplyPaneColours(pane, fill, text);
}

void THoofdForm::ApplyPaneColours(QLabel* pane, const QColor& fill, const QColor& text)
{
    SetLabelColours(*pane, fill, text);
}

void THoofdForm::SetLabelText(QLabel* label, const QString& text)
{
    if (const int item = StatusItemOf(label); item >= 0) {
        m_status->setText(static_cast<StatusModel::Item>(item), text);
        return;
    }
    if (label->text() != text)
        label->setText(text);
}

void THoofdForm::ShowFrame()
{
    // Only what changed goes to the widgets: a label that is not touched is not painted.
    const auto changes = m_status->takeChanges();
    for (int i = 0; i < StatusModel::ItemCount; ++i) {
        if (!changes[i])
            continue;
        const auto item = static_cast<StatusModel::Item>(i);
        QLabel* label = StatusWidget(item);
        if ((changes[i] & StatusModel::TextChange) && label->text() != m_status->text(item))
            label->setText(m_status->text(item));
        if (changes[i] & StatusModel::ColourChange)
            ApplyPaneColours(label, m_status->fill(item), m_status->textColour(item));
    }
    if (m_pointerRefreshQueued) {
        m_pointerRefreshQueued = false;
        // Putting the pointer where it is makes the windowing system show it again and report a
        // move to the control under it; a pointer outside the window has neither to be done.
        if (underMouse())
            QCursor::setPos(QCursor::pos());
    }
}

void THoofdForm::ShowFrameNow()
{
    m_framePacer->showNow();
}

void THoofdForm::RefreshPointer()
{
    // Once a display frame is enough, however often text changed.
    m_pointerRefreshQueued = true;
    m_framePacer->request();
}

void THoofdForm::StatusLine()
{
    m_statusBar->StatusLine();
}

void THoofdForm::ZendNaarPtc(const QByteArray& text)
{
    m_linkControl->ZendNaarPtc(text);
}

void THoofdForm::SendCTRL(quint8 code)
{
    m_linkControl->SendCTRL(code);
}



void THoofdForm::StopTimers()
{
    m_linkControl->StopTimers();
}

void THoofdForm::StartTimers()
{
    m_linkControl->StartTimers();
}


void THoofdForm::ScheduleReceivePoll()
{
    m_linkControl->ScheduleReceivePoll();
}

void THoofdForm::TransmitWindowKeyPress(quint8 character)
{
    m_transmit->TransmitWindowKeyPress(character);
}


void THoofdForm::ZetTransmitbalkTerug()
{
    m_transmit->ZetTransmitbalkTerug();
}

void THoofdForm::TransmitTextFile(quint8 n)
{
    m_transmit->TransmitTextFile(n);
}

bool THoofdForm::FileTransmitAllowed()
{
    return m_transmit->FileTransmitAllowed();
}

void THoofdForm::SendFile(const QString& fileName)
{
    m_transmit->SendFile(fileName);
}

bool THoofdForm::FileTransmissionRunning() const
{
    return m_transmit->FileTransmissionRunning();
}

void THoofdForm::MenuTransmitFileClick()
{
    if (!m_transmit->FileTransmitAllowed())
        return;
    // The program's directory holds the file system's bytes of the name, not Latin-1 text.
    const QString programDir = QFile::decodeName(settings().ProgramDir);
    OpenfileDialogFileName = programDir + QStringLiteral("*.*");
    // The main window's one file dialog: the same filters as the buffer save and the editor pick,
    // so the filter chosen last in any of them is still there to be selected.
    const QString picked =
        OperatorDialogs::openFile(this, OpenfileDialogTitle, programDir, GeneralFileDialog::Filters(),
                                  &OpenfileDialogFilter);
    if (!picked.isEmpty())
        m_transmit->SendFile(picked);
}
