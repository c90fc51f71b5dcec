// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/logbookshowform.h"

#include "widgets/windowplacement.h"

#include "logbook/logbookposition.h"
#include "logbook/listing.h"
#include "logbook/logbookbutton.h"
#include "logbook/logbookcontacts.h"
#include "logbook/logbookfile.h"
#include "logbook/logrecordio.h"
#include "platform/operatordialogs.h"
#include "widgets/dialogplacement.h"
#include "link/receivepause.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QShowEvent>

namespace {

// Records read per block while listing or searching.
constexpr qint32 ListingBlock = 8192;

// Lists the logbook in a modal window, either whole or only the records that match a typed call.
// Showing the window holds the receive pause and fills the list; hiding it releases the pause.
// Both the listing and the search reopen the file at its start, read it block by block and gather
// the lines in one string. This function gives them the extra fields kept beside a record, found
// by the record's number.
AdifRecord companionFields(qint32 number)
{
    return logBookContacts().extraFields(number);
}

QFont listingFont()
{
    QFont font(QStringLiteral("Courier New"));
    // The columns only line up in a fixed pitch, so the hint asks for such a font where Courier
    // New is not installed.
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    return font;
}

} // namespace

TLogBookShowForm::TLogBookShowForm(LogBookPosition& position, ReceivePause& pause, QWidget* parent)
    : QDialog(parent), m_position(position), m_pause(pause)
{
    setObjectName(QStringLiteral("LogBookShowForm"));
    setWindowTitle(QStringLiteral("LogBook  Varnek"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setModal(true);
    resize(722, 444);

    ShowLogKop = new QPlainTextEdit(this);
    ShowLogKop->setObjectName(QStringLiteral("ShowLogKop"));
    ShowLogKop->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ShowLogKop->setLineWrapMode(QPlainTextEdit::NoWrap);
    ShowLogKop->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ShowLogKop->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ShowLogKop->setPlainText(QString::fromLatin1(listingHeaderText()));
    ShowLogKop->setReadOnly(true);

    ShowMemo = new QPlainTextEdit(this);
    ShowMemo->setObjectName(QStringLiteral("ShowMemo"));
    ShowMemo->setFont(listingFont());
    ShowMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ShowMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ShowMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ShowMemo->setTabChangesFocus(false);
    // The list is replaced as a whole and never edited, so an undo history of it would only cost
    // memory.
    ShowMemo->setUndoRedoEnabled(false);

    closeKnop = makeLogBookPlainButton(this, QStringLiteral("closeKnop"), QStringLiteral("close"),
                                       QStringLiteral("Arial"), 11);
    SeekKnop = makeLogBookFlareButton(this, QStringLiteral("SeekKnop"), QStringLiteral("Seek Call"),
                                      QStringLiteral("MS Sans Serif"), 11);
    LogShowAllKnop = makeLogBookFlareButton(this, QStringLiteral("LogShowAllKnop"), QStringLiteral("Show All"),
                                            QStringLiteral("MS Sans Serif"), 11);
    closeKnop->setGeometry(58, 0, 60, 29);
    SeekKnop->setGeometry(157, 0, 60, 29);
    LogShowAllKnop->setGeometry(256, 0, 60, 29);

    connect(closeKnop, &QAbstractButton::clicked, this, &TLogBookShowForm::CloseKnopClick);
    connect(SeekKnop, &QAbstractButton::clicked, this, &TLogBookShowForm::SeekKnopClick);
    connect(LogShowAllKnop, &QAbstractButton::clicked, this, &TLogBookShowForm::LogShowAllKnopClick);
    FormResize();
}

// exec() blocks until the window closes, so the caller goes on only when the listing is done.
void TLogBookShowForm::MenuShowLogBookClick(TLogBookShowForm& form)
{
    WindowPlacement::CentreOnOwner(&form, form.parentWidget());
    form.exec();
}

// Only a real opening reads the logbook again, not a restore by the window system.
void TLogBookShowForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ShowLogBook();
}

void TLogBookShowForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormClose();
}

void TLogBookShowForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TLogBookShowForm::reportError()
{
    OperatorDialogs::message(this, QStringLiteral("Varnek"), logBookFile().errorString(), QMessageBox::Critical);
}

// Runs at each opening, for "Show All" and after a search without a result. LogCurrentRecord
// serves as the running record number and is shared with the other windows: it starts at 0 and,
// after a full listing, equals the record count, one behind the last record.
void TLogBookShowForm::ShowLogBook()
{
    m_pause.hold(ReceivePause::Reason::Timers);
    if (receivePaneHeight)
        resize(width(), receivePaneHeight() + 50);
    // Over the main window's middle, not over its menu, and all of it on the screen.
    WindowPlacement::CentreOnOwner(this, parentWidget());
    FormResize();
    ShowMemo->setReadOnly(false);
    // The header takes the list's font so that its titles stand over their columns.
    ShowLogKop->setFont(ShowMemo->font());
    ShowLogKop->setReadOnly(true);

    m_position.LogCurrentRecord = 0;
    LogBookFile& file = logBookFile();
    if (!file.reopenAtZero()) {
        reportError();
        return;
    }
    ShowMemo->clear();
    ShowMemo->hide();
    // The whole text is built first and set once: the same lines as adding them one by one, without
    // a relayout of the box for every record.
    QString text;
    // The cast comes before the product: 20 million records times 150 make 3000 million, more than
    // a qint32 holds. 1000 records reserve 150032 characters.
    text.reserve(qsizetype(file.recordCount()) * 150 + 32);
    QByteArray block;
    while (!file.atEnd()) {
        // The last block is cut to what is left: 10000 records are read as 8192 and then 1808.
        const qint32 n = std::min(ListingBlock, file.recordCount() - m_position.LogCurrentRecord);
        if (!file.readRecords(m_position.LogCurrentRecord, n, block)) {
            reportError();
            return;
        }
        // The number of the block's first record goes along, so the counter may only be moved on
        // after this call.
        appendFullListing(text, block, m_position.LogCurrentRecord, companionFields);
        m_position.LogCurrentRecord += n;
    }
    text += listingEndLines();
    ShowMemo->setPlainText(text);
    ShowMemo->show();
    ShowMemo->setReadOnly(true);
}

// The search counts in a variable of its own and leaves the shared LogCurrentRecord alone. Only
// when nothing is found does ShowLogBook() run, bringing the whole list back and setting that
// number anew.
void TLogBookShowForm::SeekKnopClick()
{
    LogBookFile& file = logBookFile();
    if (!file.reopenAtZero()) {
        reportError();
        return;
    }
    const OperatorDialogs::InputResult input =
        OperatorDialogs::input(this, QStringLiteral("Varnek"), QStringLiteral("Type Call"), QString());
    // Cancel and an empty answer come to the same: the search runs with an empty call. The typed
    // call is put in capitals, so "pa0abc" and "PA0ABC" search alike.
    const QByteArray answer = latin1Capitals(input.ok ? input.text.toLatin1() : QByteArray());
    ShowMemo->hide();
    ShowMemo->clear();
    QString text;
    QByteArray block;
    qint32 found = 0;
    qint32 next = 0;
    while (!file.atEnd()) {
        const qint32 n = std::min(ListingBlock, file.recordCount() - next);
        if (!file.readRecords(next, n, block)) {
            reportError();
            return;
        }
        found += appendSearchResults(text, block, next, answer, companionFields);
        next += n;
    }
    ShowMemo->setPlainText(text);
    ShowMemo->show();
    if (found == 0) {
        OperatorDialogs::message(this, QStringLiteral("Varnek"), QStringLiteral("This call NOT found"),
                                 QMessageBox::Information);
        ShowLogBook();
    }
}

void TLogBookShowForm::LogShowAllKnopClick()
{
    ShowLogBook();
}

// The pause is released here, again in FormClose() as the window hides, and once more by the menu
// handler after exec() returns.
void TLogBookShowForm::CloseKnopClick()
{
    m_pause.release(ReceivePause::Reason::Timers);
    close();
}

void TLogBookShowForm::FormClose()
{
    m_pause.release(ReceivePause::Reason::Timers);
}

// Does nothing until all five widgets exist. At a height of 444 with buttons 29 high the list gets
// 444 - 29 - 33 - 40 = 342, so it ends at 375 and the buttons stand at 387. In a very low window
// the list's height stops at 0 and does not turn negative.
void TLogBookShowForm::FormResize()
{
    if (!ShowLogKop || !ShowMemo || !closeKnop || !SeekKnop || !LogShowAllKnop)
        return;
    const int headerHeight = 33;
    ShowLogKop->setGeometry(0, 0, width(), headerHeight);
    // Docked under the header, the list spans the whole client width.
    const int memoHeight = std::max(0, height() - closeKnop->height() - headerHeight - 40);
    ShowMemo->setGeometry(0, headerHeight, width(), memoHeight);
    // Only the height of the buttons' place follows the window; their left edges stay as the
    // constructor set them.
    for (QAbstractButton* button : {closeKnop, SeekKnop, LogShowAllKnop})
        button->move(button->x(), memoHeight + 45);
}
