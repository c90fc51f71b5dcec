// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/logbookeditform.h"

#include "logbook/logbookposition.h"
#include "logbook/formhelpers.h"
#include "logbook/logbookbutton.h"
#include "logbook/logbookcompanion.h"
#include "logbook/logbookcontacts.h"
#include "logbook/logbookfile.h"
#include "logbook/logrecordio.h"
#include "platform/beep.h"
#include "platform/operatordialogs.h"
#include "widgets/dialogplacement.h"
#include "link/receivepause.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>

namespace {

// Shows one logbook record at a time in a modal dialog and writes the corrected record back. The
// current number, the record count and the record buffer live in the LogBookPosition given to the
// constructor; readCurrent() fills the buffer from the shared logbook file and ShowRecord() puts
// it in the fields. Showing the dialog runs FormShow() and FormActivate(), hiding it runs
// FormDeactivate(), so the hold on receiving is paired with its release. Saving and deleting go
// through logBookContacts(), because a record can have companion fields beside it.
QByteArray bytesOf(const QLineEdit* edit)
{
    return edit->text().toLatin1();
}

// A typed value the record holds exactly needs no companion field; any other is kept there whole.
void keepFull(AdifRecord& extra, const char* name, const QString& typed, const QByteArray& inRecord)
{
    // The comparison is with what the record gives back, so text that was cut or lost characters
    // in Latin-1 differs from the typed text and is kept as UTF-8, the form ShowRecord() decodes.
    if (QString::fromLatin1(inRecord) == typed)
        extra.remove(name);
    else
        extra.set(name, typed.toUtf8());
}


void emptyClipboard()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->clear();
}

} // namespace

TLogBookEditForm::TLogBookEditForm(LogBookPosition& position, ReceivePause& pause, QWidget* parent)
    : QDialog(parent), m_position(position), m_pause(pause)
{
    setObjectName(QStringLiteral("LogBookEditForm"));
    setWindowTitle(QStringLiteral("Varnek Edit LogBook"));
    setModal(true);
    setFixedSize(411, 409);

    const QFont labelFont = PixelFont(QStringLiteral("Arial"), 15, true);
    const QFont fieldFont = PixelFont(QStringLiteral("MS Sans Serif"), 12, true);
    auto label = [&](const char* name, const char* text, int left, int top, int width, int height) {
        return placeLabel(this, name, QString::fromLatin1(text), labelFont, {left, top, width, height});
    };
    auto edit = [&](const char* name, int left, int top, int width, int height) {
        return placeLineEdit(this, name, {left, top, width, height}, &fieldFont);
    };
    auto button = [&](const char* name, const char* caption, int left, int width) {
        QAbstractButton* b = makeLogBookFlareButton(this, QString::fromLatin1(name), QString::fromLatin1(caption),
                                                    QStringLiteral("MS Sans Serif"), 11);
        b->setGeometry(left, 258, width, 25);
        return b;
    };

    Label7 = label("Label7", "Record #", 24, 1, 64, 18);
    Recordnummer = edit("Recordnummer", 102, 0, 134, 24);
    Label1 = label("Label1", "Call", 24, 33, 27, 18);
    CallEdit = edit("CallEdit", 102, 28, 134, 21);
    Label2 = label("Label2", "Name", 23, 57, 40, 18);
    NameEdit = edit("NameEdit", 102, 53, 134, 24);
    Label3 = label("Label3", "QTH", 24, 81, 33, 18);
    QthEdit = edit("QthEdit", 102, 79, 134, 24);
    Label4 = label("Label4", "Date", 24, 104, 33, 18);
    DateEdit = edit("DateEdit", 102, 105, 134, 24);
    Label5 = label("Label5", "Time", 24, 130, 35, 18);
    TimeEdit = edit("TimeEdit", 102, 129, 134, 24);
    Label6 = label("Label6", "Info", 0, 153, 27, 18);
    InfoMemo = new QPlainTextEdit(this);
    InfoMemo->setObjectName(QStringLiteral("InfoMemo"));
    InfoMemo->setFont(fieldFont);
    InfoMemo->setGeometry(4, 172, 273, 44);
    InfoMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    InfoMemo->setTabChangesFocus(true);
    makeCapitalsOnly(CallEdit);
    makeCapitalsOnly(TimeEdit);
    limitTyping(InfoMemo, 30);

    LogEditSaveKnop = button("LogEditSaveKnop", "Save", 9, 50);
    LogEditVorigeKnop = button("LogEditVorigeKnop", "Previous", 76, 50);
    LogEditNextKnop = button("LogEditNextKnop", "Next", 144, 49);
    LogEditCloseKnop = button("LogEditCloseKnop", "Close", 210, 51);
    DeleteKnop = button("DeleteKnop", "Delete", 278, 49);

    // Puts Recordnummer last in the tab order; by order of creation it would come first, ahead of
    // the call.
    setTabOrder(CallEdit, NameEdit);
    setTabOrder(NameEdit, QthEdit);
    setTabOrder(QthEdit, DateEdit);
    setTabOrder(DateEdit, TimeEdit);
    setTabOrder(TimeEdit, InfoMemo);
    setTabOrder(InfoMemo, Recordnummer);

    // textEdited comes from typing alone, not from setText(). ShowRecord() therefore calls
    // RecordnummerChange() itself after setting the number; with textChanged each step would read
    // the record twice.
    connect(Recordnummer, &QLineEdit::textEdited, this, &TLogBookEditForm::RecordnummerChange);
    connect(LogEditSaveKnop, &QAbstractButton::clicked, this, &TLogBookEditForm::LogEditSaveKnopClick);
    connect(LogEditVorigeKnop, &QAbstractButton::clicked, this, &TLogBookEditForm::LogEditVorigeKnopClick);
    connect(LogEditNextKnop, &QAbstractButton::clicked, this, &TLogBookEditForm::LogEditNextKnopClick);
    connect(LogEditCloseKnop, &QAbstractButton::clicked, this, &TLogBookEditForm::LogEditCloseKnopClick);
    connect(DeleteKnop, &QAbstractButton::clicked, this, &TLogBookEditForm::DeleteKnopClick);
}

bool TLogBookEditForm::MenuEditLogBookClick(TLogBookEditForm& form)
{
    if (form.m_position.LogRecordCount == 0)
        return false;
    form.m_position.PickedText.clear();
    CentreOnScreen(&form);
    // Blocks until the dialog is closed. The record to begin with is chosen in showEvent(), by way
    // of FormShow().
    form.exec();
    return true;
}

void TLogBookEditForm::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, as when a minimised window is restored.
    // Acting on them would throw the operator back to the last record and take the hold a second
    // time.
    if (!event->spontaneous()) {
        FormShow();
        FormActivate();
    }
    QDialog::showEvent(event);
}

void TLogBookEditForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormDeactivate();
}

// Goes through the Close key's handler so that the shared record number is reset however the
// dialog ends.
void TLogBookEditForm::reject()
{
    LogEditCloseKnopClick();
}

void TLogBookEditForm::reportError()
{
    OperatorDialogs::message(this, QStringLiteral("Varnek"), logBookFile().errorString(), QMessageBox::Critical);
}

// Leaves the buffer as it was when the seek or the read fails, since the file fills it only after
// a complete read. Callers show the record only on true; the error box has been shown by then.
bool TLogBookEditForm::readCurrent()
{
    if (!logBookFile().seek(m_position.LogCurrentRecord) || !logBookFile().read(m_position.LogBuffer)) {
        reportError();
        return false;
    }
    return true;
}

void TLogBookEditForm::FormShow()
{
    if (m_position.LogRecordCount == 0)
        return;
    // Numbers start at 0, so with 5 records the editor opens on number 4, the newest in the file.
    m_position.LogCurrentRecord = m_position.LogRecordCount - 1;
    if (readCurrent())
        ShowRecord();
}

void TLogBookEditForm::FormActivate()
{
    m_pause.hold(ReceivePause::Reason::Timers);
}

void TLogBookEditForm::FormDeactivate()
{
    m_pause.release(ReceivePause::Reason::Timers);
}

// Shows what is in the buffer, not what is in the file. Any typing that was not saved is replaced
// by it.
void TLogBookEditForm::ShowRecord()
{
    const LogRecordTexts texts = logRecordTexts(m_position.LogBuffer);
    // The companion's full values stand where the record holds only a part of them.
    const AdifRecord extra = logBookContacts().extraFields(m_position.LogCurrentRecord);
    // An empty companion value counts as none, and the record's own text is shown instead.
    auto full = [&extra](const char* name, const QByteArray& recordText) {
        const QByteArray value = extra.value(name);
        return value.isEmpty() ? QString::fromLatin1(recordText) : QString::fromUtf8(value);
    };
    CallEdit->setText(full("CALL", texts.Call));
    NameEdit->setText(full("NAME", texts.Name));
    QthEdit->setText(full("QTH", texts.QTH));
    DateEdit->setText(QString::fromLatin1(texts.Date));
    TimeEdit->setText(QString::fromLatin1(texts.Time));
    InfoMemo->setPlainText(full("COMMENT", texts.Info));
    // A new number reads and shows that record; the same number changes nothing. Stepping relies on it.
    const QString number = QString::number(m_position.LogCurrentRecord);
    // Next from 3 to 4 arrives here with record 3 still in the buffer and "3" in the field. The
    // field becomes "4", RecordnummerChange() reads record 4 and calls ShowRecord() again, and
    // that inner call finds the numbers equal and ends the recursion.
    if (Recordnummer->text() != number) {
        Recordnummer->setText(number);
        RecordnummerChange();
    }
}

// Runs at each keystroke: typing 12 with 20 records shows record 1 first and then record 12. An
// empty field is left alone so that a new number can be typed.
void TLogBookEditForm::RecordnummerChange()
{
    const QString text = Recordnummer->text();
    if (text.isEmpty())
        return;
    bool isNumber = false;
    qint32 n = text.toInt(&isNumber);
    // Text that is no number is taken as 0 and leads to the first record.
    if (!isNumber)
        n = 0;
    // A number at or past the count is ignored and the record on show stays; with 5 records the
    // highest number accepted is 4.
    if (n >= m_position.LogRecordCount)
        return;
    m_position.LogCurrentRecord = n;
    // True for 0 and for negative numbers, so reaching the first record beeps too, also when
    // Previous steps from 1 to 0 and ShowRecord() comes through here.
    if (n - 1 < 0) {
        Beep();
        m_position.LogCurrentRecord = 0;
    }
    if (readCurrent())
        ShowRecord();
}

void TLogBookEditForm::LogEditSaveKnopClick()
{
    // Takes out blanks inside the text as well as at its ends, and puts the result back in the
    // field so that the operator sees what is saved.
    for (QLineEdit* field : {CallEdit, NameEdit, QthEdit})
        field->setText(field->text().remove(QLatin1Char(' ')));
    // Copied before the buffer is overwritten; the date and time check below needs the old record.
    const LogRecord before = m_position.LogBuffer;
    m_position.LogBuffer = makeLogRecord({bytesOf(CallEdit), bytesOf(NameEdit), bytesOf(QthEdit), bytesOf(DateEdit),
                                     bytesOf(TimeEdit), InfoMemo->toPlainText().toLatin1().left(50)});
    LogBookContacts& contacts = logBookContacts();
    // Starts from the fields already kept for this record, so those the form does not edit are
    // handed back unchanged.
    AdifRecord extra = contacts.extraFields(m_position.LogCurrentRecord);
    const LogRecordTexts stored = logRecordTexts(m_position.LogBuffer);
    keepFull(extra, "CALL", CallEdit->text(), withoutTrailingBlanks(stored.Call));
    keepFull(extra, "NAME", NameEdit->text(), withoutTrailingBlanks(stored.Name));
    keepFull(extra, "QTH", QthEdit->text(), withoutTrailingBlanks(stored.QTH));
    if (!extra.value("COMMENT").isEmpty() || InfoMemo->toPlainText() != QString::fromLatin1(stored.Info))
        keepFull(extra, "COMMENT", InfoMemo->toPlainText(), stored.Info);
    // A date or time typed anew is the record's; the companion's exact form of the old one goes.
    const LogRecordTexts old = logRecordTexts(before);
    // Both sides are texts taken from a record, not from the fields, so a date typed again with
    // the same result keeps the companion's exact form.
    if (old.Date != stored.Date || old.Time != stored.Time) {
        extra.remove("QSO_DATE");
        extra.remove("TIME_ON");
    }
    // The reason for a failure is in the contacts object here, not in the file's errorString()
    // that reportError() shows.
    if (!contacts.changeRecord(m_position.LogCurrentRecord, m_position.LogBuffer, extra))
        OperatorDialogs::message(this, QStringLiteral("Varnek"), contacts.errorString(), QMessageBox::Critical);
}

void TLogBookEditForm::LogEditVorigeKnopClick()
{
    emptyClipboard();
    // Already at the first record: the number stays 0 and the fields are filled again from the
    // buffer, which needs no new read.
    if (m_position.LogCurrentRecord - 1 < 0) {
        Beep();
        m_position.LogCurrentRecord = 0;
        if (!logBookFile().seek(0)) {
            reportError();
            return;
        }
        ShowRecord();
        return;
    }
    --m_position.LogCurrentRecord;
    if (readCurrent())
        ShowRecord();
}

// Does not read the record itself: ShowRecord() sees that the number differs from the field and
// has RecordnummerChange() read it.
void TLogBookEditForm::LogEditNextKnopClick()
{
    emptyClipboard();
    ++m_position.LogCurrentRecord;
    // With 5 records, Next on number 4 makes it 5: this test beeps, the next one beeps again and
    // puts the number back to 4.
    if (m_position.LogCurrentRecord == m_position.LogRecordCount)
        Beep();
    if (m_position.LogCurrentRecord >= m_position.LogRecordCount) {
        Beep();
        --m_position.LogCurrentRecord;
    }
    if (!logBookFile().seek(m_position.LogCurrentRecord)) {
        reportError();
        return;
    }
    ShowRecord();
}

void TLogBookEditForm::LogEditCloseKnopClick()
{
    // One past the last record means that none is on show; DeleteKnopClick() refuses such a
    // number.
    m_position.LogCurrentRecord = m_position.LogRecordCount;
    // The base class is named on purpose: a plain reject() would come back to this method without
    // end.
    QDialog::reject();
}

void TLogBookEditForm::DeleteKnopClick()
{
    if (m_position.LogRecordCount <= 0)
        return;
    const qint32 p = m_position.LogCurrentRecord;
    // Only a record that is shown can be deleted.
    if (p < 0 || p >= m_position.LogRecordCount)
        return;
    LogBookContacts& contacts = logBookContacts();
    // One beep per record moved; an error leaves the records moved so far and the file unshortened.
    if (!contacts.deleteContact(p, [] { Beep(); })) {
        OperatorDialogs::message(this, QStringLiteral("Varnek"), contacts.errorString(), QMessageBox::Critical);
        return;
    }
    // Lowered only after the deletion has succeeded, so that the range checks of the stepping keys
    // match the shortened file.
    --m_position.LogRecordCount;
    if (m_position.LogRecordCount == 0) {
        LogEditCloseKnopClick();
        return;
    }
    // Deleting number 2 of 5 moves 3 and 4 down to 2 and 3 and shows number 1. Deleting number 0
    // keeps the number, which now belongs to the former record 1.
    if (p > 0)
        m_position.LogCurrentRecord = p - 1;
    // The buffer still holds the deleted record until this read.
    if (readCurrent())
        ShowRecord();
}
