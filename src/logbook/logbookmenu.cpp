// SPDX-License-Identifier: GPL-3.0-or-later
// The logbook's menu entries and the pick from the receive pane.
#include "logbook/logbookcontroller.h"

#include "app/settings.h"
#include "link/linkcontact.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "logbook/adifimportrun.h"
#include "logbook/logbookcontacts.h"
#include "logbook/logbookeditform.h"
#include "logbook/logbookinvulform.h"
#include "logbook/logbookposition.h"
#include "logbook/logbookshowform.h"
#include "logbook/logbookswitch.h"
#include "platform/operatordialogs.h"
#include "receive/housekeeping.h"
#include "receive/terminalcontext.h"
#include "widgets/vkrichedit.h"

#include <QAction>
#include <QWidget>

// Connects the logbook's menu entries and the picks in the receive pane with the logbook's
// windows. The switch turns the logbook on and off, and its signal keeps the menu and the pane's
// cursor in step. The windows are made at first need by CreateLogBookForms(), which also leads the
// entry form's signals back to the panes and the link status. All windows and the switch work on
// the one position held here. Actions that need the logbook first ask whether an import is
// running.
LogBookController::LogBookController(const TerminalContext& context, const Controls& controls)
    : m_housekeeping(context.housekeeping), m_settings(context.settings),
      m_linkStatus(context.linkStatus), m_pause(context.pause), m_controls(controls),
      m_switch(new LogBookSwitch(m_position, m_settings))
{
    QObject::connect(m_switch, &LogBookSwitch::switched, m_switch, [this](bool on) { switched(on); });
    QObject::connect(m_switch, &LogBookSwitch::focusTransmitRequested, &m_controls.transmitPane,
                     qOverload<>(&QWidget::setFocus));
    // The question holds the window's address and not the controller, so it depends only on the
    // main window being alive when it is asked.
    logBookContacts().setOverwriteQuestion([window = &m_controls.window](const QString& question) {
        return OperatorDialogs::confirm(window, QStringLiteral("Varnek"), question, QMessageBox::Warning);
    });
}

// Only the switch is deleted here: the windows are children of the main window, and Qt deletes
// them with it.
LogBookController::~LogBookController()
{
    delete m_switch;
}

TLogBookEditForm* LogBookController::editForm() const
{
    return m_editForm;
}

TLogBookInvulForm* LogBookController::invulForm() const
{
    return m_invulForm;
}

TLogBookShowForm* LogBookController::showForm() const
{
    return m_showForm;
}

void LogBookController::switched(bool on)
{
    m_controls.logBookOn.setChecked(on);
    m_controls.logBookOff.setChecked(!on);
    for (QAction* item : {&m_controls.showLogBook, &m_controls.editLogBook, &m_controls.exportAdif,
                          &m_controls.importAdif})
        item->setEnabled(on);
    // The cursor is set on the viewport, the child widget that lies under the mouse in the text
    // area. The hand shows that a click picks a word.
    m_controls.receivePane.viewport()->setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// An error goes before a notice, so at most one message appears; a result with neither is silent.
void LogBookController::ReportLogBookOpen(const LogBookOpenResult& result)
{
    if (!result.error.isEmpty())
        OperatorDialogs::message(&m_controls.window, QStringLiteral("Varnek"), result.error, QMessageBox::Critical);
    else if (!result.notice.isEmpty())
        OperatorDialogs::message(&m_controls.window, QStringLiteral("Warning"), result.notice, QMessageBox::Warning);
}

void LogBookController::ApplyLogBookAtStartup()
{
    ReportLogBookOpen(m_switch->applyLogBookAtStartup());
}

void LogBookController::Sub_MenuLogBookAanClick()
{
    if (refusedWhileImporting())
        return;
    ReportLogBookOpen(m_switch->Sub_MenuLogBookAan());
}

void LogBookController::Sub_MenuLogBookUitClick()
{
    if (refusedWhileImporting())
        return;
    m_switch->Sub_MenuLogBookUit();
}

// Each window is tested by itself, so this may be called before every use. The connections stand
// inside the test because a repeated one would run its handler twice for each signal.
void LogBookController::CreateLogBookForms()
{
    if (!m_editForm)
        m_editForm = new TLogBookEditForm(m_position, m_pause, &m_controls.window);
    if (!m_invulForm) {
        m_invulForm = new TLogBookInvulForm(m_position, m_settings, &m_controls.window);
        m_invulForm->refusesSave = [this] { return refusedWhileImporting(); };
        m_invulForm->dialFrequency = m_dialFrequency;
        QObject::connect(m_invulForm, &TLogBookInvulForm::pickKeyPressed, m_invulForm, [this] { PickWordAtCaret(); });
        QObject::connect(m_invulForm, &TLogBookInvulForm::scrollNaarEndRequested, m_invulForm,
                         [this] { m_housekeeping.ScrollNaarEnd(); });
        QObject::connect(m_invulForm, &TLogBookInvulForm::focusTransmitRequested, &m_controls.transmitPane,
                         qOverload<>(&QWidget::setFocus));
        QObject::connect(m_invulForm, &TLogBookInvulForm::clearReceiveSelectionRequested, m_invulForm, [this] {
            m_controls.receivePane.clearSelection();
        });
        // Empty values are skipped: after a save both are empty, and the call and name of the
        // running link must not be wiped by that.
        QObject::connect(m_invulForm, &TLogBookInvulForm::closedWith, m_invulForm,
                         [this](const QByteArray& call, const QByteArray& name) {
                             if (!call.isEmpty())
                                 m_linkStatus.callFromLogBook(call);
                             if (!name.isEmpty())
                                 m_linkStatus.nameFromLogBook(name);
                         });
    }
    if (!m_showForm) {
        m_showForm = new TLogBookShowForm(m_position, m_pause, &m_controls.window);
        // A function and not a number, so the listing takes the pane's height at the moment it
        // opens, after any resizing.
        m_showForm->receivePaneHeight = [this] { return m_controls.receivePane.height(); };
    }
}

// The frequency source is kept as well as passed on, so it may be set before or after the entry
// form is made.
void LogBookController::setDialFrequency(const DialFrequency& dial)
{
    m_dialFrequency = dial;
    if (m_invulForm)
        m_invulForm->dialFrequency = dial;
}

void LogBookController::SchryfinLogBook()
{
    if (importRunning()) {
        // A click alone picks nothing and says nothing; a word picked for the entry form is told why
        // the form does not come.
        if (m_controls.receivePane.selectedBytes().size() >= 2)
            refusedWhileImporting();
        return;
    }
    CreateLogBookForms();
    m_invulForm->pick(m_controls.receivePane.selectedBytes());
}

// A selection the operator has made goes before the word at the caret. With the logbook off the
// word is only stored as the picked text and no window opens. The entry form's pick key comes
// through here too and ends in pick() on the form that sent it.
void LogBookController::PickWordAtCaret()
{
    TVkRichEdit& pane = m_controls.receivePane;
    if (!pane.hasSelection())
        pane.selectWordAt(pane.caretPosition());
    if (!m_settings.LogBookOn) {
        setPickedText(pane.selectedBytes());
        return;
    }
    if (importRunning()) {
        // The limit is the same as in pick(), so the message comes only for a word the form would
        // have taken.
        if (pane.selectedBytes().size() >= 2)
            refusedWhileImporting();
        return;
    }
    CreateLogBookForms();
    m_invulForm->pick(pane.selectedBytes());
}

void LogBookController::MenuLogThisContactClick()
{
    const LinkContact& contact = m_linkStatus.contact();
    // The contact is tested first, so with no known contact nothing is said about an import
    // either.
    if (!contact.known() || refusedWhileImporting())
        return;
    if (!m_settings.LogBookOn) {
        const QMessageBox::StandardButton answer = OperatorDialogs::message(
            &m_controls.window, QStringLiteral("Varnek"),
            QStringLiteral("The logbook is off. Switch it on to log this contact?"), QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
        ReportLogBookOpen(m_switch->Sub_MenuLogBookAan());
        // Switching on can fail, and the report above has then told why. The setting itself is
        // read again, as only it shows whether the logbook is really on.
        if (!m_settings.LogBookOn)
            return;
    }
    CreateLogBookForms();
    m_invulForm->fillFromContact(contact.facts());
}

void LogBookController::MenuShowLogBookClick()
{
    if (refusedWhileImporting())
        return;
    CreateLogBookForms();
    // Returns only when the modal listing has been closed. The pause released next was taken by
    // ShowLogBook() as the window appeared.
    TLogBookShowForm::MenuShowLogBookClick(*m_showForm);
    m_pause.release(ReceivePause::Reason::Timers);
}

void LogBookController::MenuEditLogBookClick()
{
    if (refusedWhileImporting())
        return;
    CreateLogBookForms();
    // False means there was no record to edit. The operator is then told so, and no pause is
    // released.
    if (TLogBookEditForm::MenuEditLogBookClick(*m_editForm))
        m_pause.release(ReceivePause::Reason::Timers);
    else
        OperatorDialogs::message(&m_controls.window, QStringLiteral("Varnek"),
                                 QStringLiteral("The logbook is empty: there is no record to edit yet"),
                                 QMessageBox::Information);
}
