// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/logbookinvulform.h"

#include "app/settings.h"
#include "link/linkcontact.h"
#include "logbook/adif.h"
#include "logbook/formhelpers.h"
#include "logbook/frequency.h"
#include "logbook/listing.h"
#include "logbook/logbookbutton.h"
#include "logbook/logbookcontacts.h"
#include "logbook/logbookposition.h"
#include "platform/operatordialogs.h"
#include "widgets/dialogplacement.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QShortcut>

namespace {

// Fills, checks and saves one contact. Text comes in by three ways: a picked word, which pick()
// stores in the shared position and a click or key copies into a field; the link's facts through
// fillFromContact(); and typing. Showing the form proposes a frequency, loads the picked word and
// sets the focus, while hiding it reports the call and name still in the fields. A save turns the
// fields into an ADIF record, appends it and clears them. That clearing must come before close(),
// because hiding the form reads the fields.
QByteArray utf8Of(const QLineEdit* edit)
{
    return edit->text().trimmed().toUtf8();
}

// A call stands in capitals whatever the pick or the typing gave; the Latin-1 rule of the
// listing's search keeps the two in step.
QString callCapitals(const QString& text)
{
    return text.toUpper();
}

} // namespace

// The position and the settings are kept by reference, so both must outlive the form. The
// connections come last because their handlers use the widgets made above them.
TLogBookInvulForm::TLogBookInvulForm(LogBookPosition& position, const Settings& settings, QWidget* parent)
    : QDialog(parent), m_position(position), m_settings(settings)
{
    setObjectName(QStringLiteral("LogBookInvulForm"));
    setWindowTitle(QStringLiteral("Varnek"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The contact goes on while it is logged: the form stands beside the main window.
    setModal(false);
    setFixedSize(277, 357);
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11, true));

    const QFont labelFont = PixelFont(QStringLiteral("Arial"), 15, true);
    auto label = [&](const char* name, const char* text, int left, int top, int width, int height) {
        return placeLabel(this, name, QString::fromLatin1(text), labelFont, {left, top, width, height});
    };
    auto edit = [&](const char* name, int left, int top, int width, int height) {
        return placeLineEdit(this, name, {left, top, width, height});
    };

    Label7 = label("Label7", "Clicked", 2, 2, 53, 18);
    // The drop handlers read this box and not PickedText, so a word the operator has trimmed here
    // goes into the field as trimmed.
    Tempmemo = new QPlainTextEdit(this);
    Tempmemo->setObjectName(QStringLiteral("Tempmemo"));
    Tempmemo->setGeometry(64, 0, 103, 20);
    Tempmemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Tempmemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without this a Tab typed here would go into the text, and the Tab chain that starts at this
    // box would stop.
    Tempmemo->setTabChangesFocus(true);
    Label1 = label("Label1", "Call", 3, 32, 27, 18);
    CallEdit = edit("CallEdit", 65, 27, 103, 21);
    LastLoggedLabel = new QLabel(this);
    LastLoggedLabel->setObjectName(QStringLiteral("LastLoggedLabel"));
    LastLoggedLabel->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    LastLoggedLabel->setGeometry(172, 24, 103, 28);
    LastLoggedLabel->setWordWrap(true);
    Label2 = label("Label2", "Name", 3, 55, 40, 18);
    NameEdit = edit("NameEdit", 65, 52, 103, 24);
    Label3 = label("Label3", "QTH", 4, 80, 33, 18);
    QthEdit = edit("QthEdit", 65, 78, 103, 24);
    Label4 = label("Label4", "Date", 5, 102, 33, 18);
    DateEdit = edit("DateEdit", 65, 102, 103, 24);
    Label5 = label("Label5", "Time", 4, 128, 35, 18);
    TimeEdit = edit("TimeEdit", 65, 128, 103, 24);
    UtcLabel = label("UtcLabel", "UTC", 172, 131, 35, 18);
    TimeOffLabel = label("TimeOffLabel", "Off", 4, 154, 35, 18);
    TimeOffEdit = edit("TimeOffEdit", 65, 152, 103, 24);
    FreqLabel = label("FreqLabel", "Freq", 4, 178, 40, 18);
    FreqEdit = edit("FreqEdit", 65, 176, 103, 24);
    FreqEdit->setPlaceholderText(QStringLiteral("kHz"));
    BandLabel = label("BandLabel", "", 172, 179, 100, 18);
    Label6 = label("Label6", "Info", 3, 202, 27, 18);
    Infomemo = edit("Infomemo", 0, 222, 177, 24);
    // Calls of any length: what the record cannot hold is kept beside it in full.
    limitTyping(Infomemo, 50);

    LogInvulSaveKnop = makeLogBookFlareButton(this, QStringLiteral("LogInvulSaveKnop"), QStringLiteral("Save"),
                                              QStringLiteral("MS Sans Serif"), 13);
    LogInvulSaveKnop->setGeometry(18, 258, 86, 24);
    Ok = makeLogBookFlareButton(this, QStringLiteral("Ok"), QStringLiteral("Close"), QStringLiteral("MS Sans Serif"), 13);
    Ok->setGeometry(117, 258, 86, 24);
    // The form is worked from the keyboard too: both buttons are in the Tab chain.
    LogInvulSaveKnop->setFocusPolicy(Qt::StrongFocus);
    Ok->setFocusPolicy(Qt::StrongFocus);
    // How the picked word gets into a field is not visible otherwise.
    HintLabel = new QLabel(QStringLiteral("Click Call, Name or QTH to drop the word in"), this);
    HintLabel->setObjectName(QStringLiteral("HintLabel"));
    HintLabel->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    HintLabel->setGeometry(4, 292, 269, 18);
    KeysLabel = new QLabel(QStringLiteral("or Alt+C, Alt+N, Alt+Q; %1 picks the word at the receive pane's caret")
                               .arg(pickKey().toString(QKeySequence::NativeText)),
                           this);
    KeysLabel->setObjectName(QStringLiteral("KeysLabel"));
    KeysLabel->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    KeysLabel->setGeometry(4, 312, 269, 36);
    KeysLabel->setWordWrap(true);

    // Each call puts its second widget right behind its first, so the pairs must follow one
    // another in the order wanted.
    setTabOrder(Tempmemo, CallEdit);
    setTabOrder(CallEdit, NameEdit);
    setTabOrder(NameEdit, QthEdit);
    setTabOrder(QthEdit, DateEdit);
    setTabOrder(DateEdit, TimeEdit);
    setTabOrder(TimeEdit, TimeOffEdit);
    setTabOrder(TimeOffEdit, FreqEdit);
    setTabOrder(FreqEdit, Infomemo);
    setTabOrder(Infomemo, LogInvulSaveKnop);
    setTabOrder(LogInvulSaveKnop, Ok);
    // The picked word box would take Enter as a line break.
    Tempmemo->installEventFilter(this);

    // A label and its field share one handler. With nothing picked the handler does nothing, so a
    // plain click into the field still serves for typing.
    onClick(Label1, [this] { CallEditDblClick(); });
    onClick(CallEdit, [this] { CallEditDblClick(); });
    onClick(Label2, [this] { NameEditDblClick(); });
    onClick(NameEdit, [this] { NameEditDblClick(); });
    onClick(Label3, [this] { QthEditDblClick(); });
    onClick(QthEdit, [this] { QthEditDblClick(); });
    // The keys run the same handlers as the clicks, so a word dropped by Alt+C also sets the date
    // and time as a click on Call does.
    const std::pair<Qt::Key, void (TLogBookInvulForm::*)()> pickKeys[] = {
        {Qt::Key_C, &TLogBookInvulForm::CallEditDblClick},
        {Qt::Key_N, &TLogBookInvulForm::NameEditDblClick},
        {Qt::Key_Q, &TLogBookInvulForm::QthEditDblClick}};
    for (const auto& [key, pickInto] : pickKeys) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | key), this);
        connect(shortcut, &QShortcut::activated, this, pickInto);
    }
    auto* pickShortcut = new QShortcut(pickKey(), this);
    // The form cannot reach the receive pane, so it only passes the key on as a signal. The
    // controller selects the word and comes back through pick().
    connect(pickShortcut, &QShortcut::activated, this, &TLogBookInvulForm::pickKeyPressed);
    // textEdited comes from typing only, so the setText() inside does not call this again.
    // setText() also moves the cursor to the end, hence the restore: "b" typed into "AC" after the
    // A gives "AbC" with the cursor at 2, and "ABC" must keep it there and not at 3.
    connect(CallEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = callCapitals(text);
        if (upper != text) {
            const int cursor = CallEdit->cursorPosition();
            CallEdit->setText(upper);
            CallEdit->setCursorPosition(cursor);
        }
    });
    // textChanged, unlike textEdited, also follows setText() and clear(), so dropped words, link
    // facts and the clearing after a save refresh the label too.
    connect(CallEdit, &QLineEdit::textChanged, this, &TLogBookInvulForm::showLastLogged);
    connect(&logBookContacts(), &LogBookContacts::contactsChanged, this, &TLogBookInvulForm::showLastLogged);
    connect(FreqEdit, &QLineEdit::textChanged, this, &TLogBookInvulForm::showBand);
    connect(LogInvulSaveKnop, &QAbstractButton::clicked, this, &TLogBookInvulForm::LogInvulSaveKnopClick);
    connect(Ok, &QAbstractButton::clicked, this, &TLogBookInvulForm::OkClick);
}

QKeySequence TLogBookInvulForm::pickKey()
{
    return QKeySequence(Qt::Key_F12);
}

// The word is stored before its length is tested: a single "K" replaces the earlier pick although
// the form is not brought up, while an empty selection leaves the earlier pick alone.
bool TLogBookInvulForm::pick(const QByteArray& selectedText)
{
    if (selectedText.isEmpty())
        return false;
    m_position.PickedText = selectedText;
    if (selectedText.size() < 2)
        return false;
    // A form already on screen gets no new show event, so the word is loaded by hand here.
    // Otherwise show() leads to FormActivate() through showEvent().
    if (isVisible())
        FormActivate();
    else
        show();
    raise();
    activateWindow();
    return true;
}

// The new call is compared with the one still in the field, so the comparison must come before the
// field is overwritten. A second fill for the same station therefore keeps the name, QTH and info
// already entered, and a frequency the operator typed.
void TLogBookInvulForm::fillFromContact(const ContactFacts& facts)
{
    const QString call = callCapitals(QString::fromLatin1(facts.call));
    // Name, QTH and info of another station do not belong to this contact.
    if (call != CallEdit->text()) {
        for (QLineEdit* field : {NameEdit, QthEdit, Infomemo})
            field->clear();
        // A frequency typed for that station is no reason to keep the rig's out of this one.
        FreqEdit->setModified(false);
    }
    CallEdit->setText(call);
    const bool utc = m_settings.TimesInUTC;
    const LogBookStamp start = logBookStamp(facts.start, utc);
    DateEdit->setText(start.date);
    TimeEdit->setText(start.time);
    TimeOffEdit->setText(facts.end.isValid() ? logBookStamp(facts.end, utc).time : QString());
    // No field shows the mode and submode. They wait here until the save writes them as MODE and
    // SUBMODE.
    m_mode = facts.mode;
    m_submode = facts.submode;
    // The frequency at the link's start comes first, as the rig may have been tuned since. The
    // present one stands in when none was noted.
    std::optional<qint64> rigHz = dialFrequency.atLinkStart();
    if (!rigHz)
        rigHz = dialFrequency.now();
    proposeFrequency(rigHz);
    const bool wasVisible = isVisible();
    if (!wasVisible) {
        // show() runs showEvent() before it returns. Without the flag that handler would propose
        // the present frequency and replace the one from the link's start, since a text set by
        // code counts as unmodified. The flag falls back at the end of this block.
        const QScopedValueRollback filling(m_fillingFromContact, true);
        show();
    }
    raise();
    activateWindow();
    // A form that was hidden has already had its focus set by showEvent().
    if (wasVisible)
        focusFirstEmptyField();
}

// Spontaneous events come from the window system, for instance when a minimised window is
// restored. They are passed over so that the picked word, the frequency and the focus stay as the
// operator left them.
void TLogBookInvulForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        if (!m_fillingFromContact)
            proposeFrequency(dialFrequency.now());
        FormActivate();
        focusFirstEmptyField();
    }
}

// Minimising can send a spontaneous hide event too, and that must not report the entry as closed.
void TLogBookInvulForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormDeactivate();
}

// Escape and Enter do not reach QDialog: its own Escape would hide the form through reject() and
// skip the signals and the clearing in OkClick().
void TLogBookInvulForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape leaves the form as its "Close" button does (nothing saved).
        event->accept();
        OkClick();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // "Save" is the default button; Enter on a focused "Close" closes.
        event->accept();
        if (focusWidget() == Ok)
            OkClick();
        else
            LogInvulSaveKnopClick();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Returning true keeps the key from the box. Only the key code is tested, so Shift+Enter saves as
// well.
bool TLogBookInvulForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Tempmemo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            LogInvulSaveKnopClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs through the fields in Tab order. "Off" is not among them, since it is rightly empty while a
// link lasts. After a new station's link facts with a frequency, Call, Date, Time and Freq are
// full and the focus lands in Name.
void TLogBookInvulForm::focusFirstEmptyField()
{
    for (QLineEdit* field : {CallEdit, NameEdit, QthEdit, DateEdit, TimeEdit, FreqEdit, Infomemo}) {
        if (field->text().isEmpty()) {
            field->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    LogInvulSaveKnop->setFocus(Qt::TabFocusReason);
}

// Emptying the field by hand counts as an edit too, so it then stays empty. With no rig frequency,
// a text already there is kept, and only an empty field takes the last one saved.
void TLogBookInvulForm::proposeFrequency(std::optional<qint64> rigHz)
{
    // Qt marks a field modified by typing only; a text set here leaves it unmarked.
    if (FreqEdit->isModified())
        return;
    if (rigHz)
        FreqEdit->setText(khzText(*rigHz));
    else if (FreqEdit->text().isEmpty())
        FreqEdit->setText(m_lastFrequency);
}

// Runs at each showing and at each pick into an open form, so the UTC mark follows a setting
// changed in between.
void TLogBookInvulForm::FormActivate()
{
    // The word keeps its case here: a name or a place is not shouted, only a call is.
    Tempmemo->setPlainText(QString::fromLatin1(m_position.PickedText));
    UtcLabel->setVisible(m_settings.TimesInUTC);
    showLastLogged();
}

void TLogBookInvulForm::FormDeactivate()
{
    emit closedWith(CallEdit->text().toLatin1(), NameEdit->text().toLatin1());
}

QString TLogBookInvulForm::tempText() const
{
    return Tempmemo->toPlainText();
}

// Dropping a call also stamps the contact's date and time; the drops into Name and QTH do not.
// Setting the text refreshes the "last logged" label by way of textChanged.
void TLogBookInvulForm::CallEditDblClick()
{
    // A click into a field with nothing picked is the operator going there to type.
    if (tempText().isEmpty())
        return;
    DatumEnTyd();
    CallEdit->setText(callCapitals(tempText()));
    update();
}

void TLogBookInvulForm::NameEditDblClick()
{
    if (tempText().isEmpty())
        return;
    NameEdit->setText(tempText());
    update();
}

void TLogBookInvulForm::QthEditDblClick()
{
    if (tempText().isEmpty())
        return;
    QthEdit->setText(tempText());
    update();
}

// A date already in the field stays, while the time is renewed with each call dropped.
void TLogBookInvulForm::DatumEnTyd()
{
    const LogBookStamp stamp = logBookStamp(clock(), m_settings.TimesInUTC);
    if (DateEdit->text().isEmpty())
        DateEdit->setText(stamp.date);
    TimeEdit->setText(stamp.time);
}

// Tells three cases apart: an empty field shows nothing, a text that does not read as a number
// shows "not kHz", and a frequency outside the known bands shows "no band".
void TLogBookInvulForm::showBand()
{
    const QString typed = FreqEdit->text().trimmed();
    if (typed.isEmpty()) {
        BandLabel->clear();
        return;
    }
    const std::optional<qint64> hz = hzFromKhzText(typed);
    if (!hz) {
        BandLabel->setText(QStringLiteral("not kHz"));
        return;
    }
    const QByteArray band = adifBandForHz(*hz);
    BandLabel->setText(band.isEmpty() ? QStringLiteral("no band") : QString::fromLatin1(band));
}

void TLogBookInvulForm::showLastLogged()
{
    const QByteArray call = CallEdit->text().trimmed().toUtf8();
    std::optional<QDateTime> last;
    if (!call.isEmpty())
        last = logBookContacts().lastContactWith(call);
    if (!last) {
        LastLoggedLabel->setText(call.isEmpty() ? QString() : QStringLiteral("not logged before"));
        return;
    }
    // The day shown is the UTC one whatever the Times In UTC setting says, so near midnight it can
    // differ from the local date.
    LastLoggedLabel->setText(QStringLiteral("last logged %1").arg(last->toUTC().toString(QStringLiteral("yyyy-MM-dd"))));
}

// Works in two passes: first date, time, time off and frequency are read, and any of them may
// refuse; then the record is put together. Nothing is written to the logbook here.
std::optional<AdifRecord> TLogBookInvulForm::contactFromFields()
{
    AdifRecord contact;
    // Empty values are left out, so the record has no blank fields. A frequency outside the known
    // bands, for example, gives FREQ without BAND.
    auto add = [&contact](const char* name, const QByteArray& value) {
        if (!value.isEmpty())
            contact.fields.append({QByteArray(name), value});
    };
    // Returning std::nullopt lets each check end in "return refuse(...)", with the message shown
    // and the focus in the field to be mended.
    auto refuse = [this](QLineEdit* field, const QString& text) {
        OperatorDialogs::message(this, QStringLiteral("Varnek"), text, QMessageBox::Warning);
        field->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    };

    const QByteArray date = DateEdit->text().toLatin1();
    const QByteArray time = TimeEdit->text().toLatin1();
    QDateTime on;
    // Date and time may both be empty, and the record then has neither QSO_DATE nor TIME_ON. As
    // soon as one is given, the two are read together and must make a valid moment.
    if (!date.trimmed().isEmpty() || !time.trimmed().isEmpty()) {
        on = logRecordMomentUtc(date, time);
        if (!on.isValid())
            return refuse(DateEdit, QStringLiteral("The date \"%1\" and time \"%2\" cannot be read: give them as "
                                                   "2024-03-12 and 14:59:54.")
                                        .arg(DateEdit->text().trimmed(), TimeEdit->text().trimmed()));
    }
    QDateTime off;
    if (!TimeOffEdit->text().trimmed().isEmpty()) {
        // The date serves only to read the text here; of this moment just the time of day goes
        // into the record.
        off = logRecordMomentUtc(date, TimeOffEdit->text().toLatin1());
        if (!off.isValid())
            return refuse(TimeOffEdit, QStringLiteral("The time off \"%1\" cannot be read: give it as 15:12:20.")
                                           .arg(TimeOffEdit->text().trimmed()));
    }
    std::optional<qint64> hz;
    if (!FreqEdit->text().trimmed().isEmpty()) {
        hz = hzFromKhzText(FreqEdit->text().trimmed());
        if (!hz)
            return refuse(FreqEdit, QStringLiteral("The frequency \"%1\" is not a number of kHz: give it as 14078.50.")
                                        .arg(FreqEdit->text().trimmed()));
    }

    add("CALL", utf8Of(CallEdit));
    add("NAME", utf8Of(NameEdit));
    add("QTH", utf8Of(QthEdit));
    // A moment of 2024-03-12 14:59:54 is written as 20240312 and 145954, the ADIF forms without
    // separators.
    if (on.isValid()) {
        add("QSO_DATE", on.toString(QStringLiteral("yyyyMMdd")).toLatin1());
        add("TIME_ON", on.toString(QStringLiteral("HHmmss")).toLatin1());
    }
    if (off.isValid())
        add("TIME_OFF", off.toString(QStringLiteral("HHmmss")).toLatin1());
    // The cut counts characters before the encoding, so 50 accented letters can still make 100
    // bytes of UTF-8.
    add("COMMENT", Infomemo->text().left(50).toUtf8());
    if (hz) {
        add("FREQ", adifFreqFromHz(*hz));
        add("BAND", adifBandForHz(*hz));
    }
    add("MODE", m_mode);
    add("SUBMODE", m_submode);
    return contact;
}

// Reached by the button and by Enter, also from the picked word box. Each of the three early
// returns leaves the form open with its fields untouched; only after a successful append are the
// counters moved and the fields cleared.
void TLogBookInvulForm::LogInvulSaveKnopClick()
{
    if (refusesSave())
        return;
    const std::optional<AdifRecord> contact = contactFromFields();
    if (!contact)
        return;
    LogBookContacts& contacts = logBookContacts();
    contacts.setTimesInUtc(m_settings.TimesInUTC);
    if (!contacts.appendContact(*contact)) {
        // Nothing is counted and the fields keep their text, so the operator can try again.
        OperatorDialogs::message(this, QStringLiteral("Varnek"), contacts.errorString(), QMessageBox::Critical);
        return;
    }
    m_position.LogRecordCount = contacts.recordCount();
    ++m_position.LogCurrentRecord;
    // The result can be taken without a test because contactFromFields() has already refused a
    // text that does not read. This must come before the field is set again below. With an empty
    // field the earlier frequency stays the last one.
    if (!FreqEdit->text().trimmed().isEmpty())
        m_lastFrequency = khzText(*hzFromKhzText(FreqEdit->text().trimmed()));
    for (QLineEdit* field : {CallEdit, NameEdit, QthEdit, DateEdit, TimeEdit, TimeOffEdit, Infomemo})
        field->clear();
    // Setting the text also removes the "modified" mark, so at the next opening the rig's
    // frequency may replace this one.
    FreqEdit->setText(m_lastFrequency);
    m_mode.clear();
    m_submode.clear();
    emit scrollNaarEndRequested();
    emit focusTransmitRequested();
    Tempmemo->clear();
    m_position.PickedText.clear();
    // Hiding sends closedWith() with an empty call and name, which the controller passes over.
    close();
}

// The fields keep their text, so closedWith() carries the call and name on to the link status and
// the next opening shows them again. Only the picked word and the pane's selection are dropped.
void TLogBookInvulForm::OkClick()
{
    emit focusTransmitRequested();
    Tempmemo->clear();
    m_position.PickedText.clear();
    emit clearReceiveSelectionRequested();
    close();
}
