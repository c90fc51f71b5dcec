// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/logbookinvulform.h"

#include "app/settings.h"
#include "logbook/logbookposition.h"
#include "logbook/formhelpers.h"
#include "logbook/listing.h"
#include "logbook/logbookbutton.h"
#include "logbook/logbookfile.h"
#include "logbook/logrecordio.h"
#include "platform/operatordialogs.h"
#include "widgets/dialogplacement.h"
#include "link/receivepause.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

QByteArray bytesOf(const QLineEdit* edit)
{
    return edit->text().toLatin1();
}

} // namespace

TLogBookInvulForm::TLogBookInvulForm(LogBookPosition& position, ReceivePause& pause, const Settings& settings,
                                     QWidget* parent)
    : QDialog(parent), m_position(position), m_pause(pause), m_settings(settings)
{
    setObjectName(QStringLiteral("LogBookInvulForm"));
    setWindowTitle(QStringLiteral("Varnek"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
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
    Tempmemo = new QPlainTextEdit(this);
    Tempmemo->setObjectName(QStringLiteral("Tempmemo"));
    Tempmemo->setGeometry(64, 0, 103, 20);
    Tempmemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Tempmemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Label1 = label("Label1", "Call", 3, 32, 27, 18);
    CallEdit = edit("CallEdit", 65, 27, 103, 21);
    Label2 = label("Label2", "Name", 3, 55, 40, 18);
    NameEdit = edit("NameEdit", 65, 52, 103, 24);
    Label3 = label("Label3", "QTH", 4, 80, 33, 18);
    QthEdit = edit("QthEdit", 65, 78, 103, 24);
    Label4 = label("Label4", "Date", 5, 102, 33, 18);
    DateEdit = edit("DateEdit", 65, 102, 103, 24);
    Label5 = label("Label5", "Time", 4, 128, 35, 18);
    TimeEdit = edit("TimeEdit", 65, 128, 103, 24);
    UtcLabel = label("UtcLabel", "UTC", 172, 131, 35, 18);
    Label6 = label("Label6", "Info", 3, 152, 27, 18);
    Infomemo = edit("Infomemo", 0, 172, 177, 24);
    limitTyping(CallEdit, 8);
    limitTyping(Infomemo, 50);

    LogInvulSaveKnop = makeLogBookFlareButton(this, QStringLiteral("LogInvulSaveKnop"), QStringLiteral("Save"),
                                              QStringLiteral("MS Sans Serif"), 13);
    LogInvulSaveKnop->setGeometry(18, 217, 86, 24);
    Ok = makeLogBookFlareButton(this, QStringLiteral("Ok"), QStringLiteral("Close"), QStringLiteral("MS Sans Serif"), 13);
    Ok->setGeometry(117, 217, 86, 24);
    // How the picked word gets into a field is not visible otherwise.
    HintLabel = new QLabel(QStringLiteral("Click Call, Name or QTH to drop the word in"), this);
    HintLabel->setObjectName(QStringLiteral("HintLabel"));
    HintLabel->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    HintLabel->setGeometry(4, 250, 269, 18);

    onClick(Label1, [this] { CallEditDblClick(); });
    onClick(CallEdit, [this] { CallEditDblClick(); });
    onClick(Label2, [this] { NameEditDblClick(); });
    onClick(NameEdit, [this] { NameEditDblClick(); });
    onClick(Label3, [this] { QthEditDblClick(); });
    onClick(QthEdit, [this] { QthEditDblClick(); });
    connect(LogInvulSaveKnop, &QAbstractButton::clicked, this, &TLogBookInvulForm::LogInvulSaveKnopClick);
    connect(Ok, &QAbstractButton::clicked, this, &TLogBookInvulForm::OkClick);
}

TLogBookInvulForm::PickResult TLogBookInvulForm::SchryfinLogBook(TLogBookInvulForm& form,
                                                                  const QByteArray& selectedText)
{
    PickResult result;
    if (selectedText.isEmpty())
        return result;
    const bool wasStopped = form.m_pause.holds(ReceivePause::Reason::Timers);
    form.m_pause.hold(ReceivePause::Reason::Timers);
    form.m_position.PickedText = selectedText;
    if (selectedText.size() < 2) {
        // Nothing was read meanwhile: the pause is as it was found, without a resume.
        if (!wasStopped)
            form.m_pause.releaseWithoutResuming(ReceivePause::Reason::Timers);
        return result;
    }
    result.formShown = true;
    form.exec();
    if (!form.CallEdit->text().isEmpty())
        result.hisCall = bytesOf(form.CallEdit);
    if (!form.NameEdit->text().isEmpty())
        result.hisName = bytesOf(form.NameEdit);
    return result;
}

void TLogBookInvulForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TLogBookInvulForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormDeactivate();
}

void TLogBookInvulForm::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves the form as its "Close" button does (nothing saved, receiving resumes).
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        OkClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TLogBookInvulForm::FormActivate()
{
    m_pause.hold(ReceivePause::Reason::Timers);
    Tempmemo->setPlainText(QString::fromLatin1(latin1Capitals(m_position.PickedText)));
    UtcLabel->setVisible(m_settings.TimesInUTC);
}

void TLogBookInvulForm::FormDeactivate()
{
    m_pause.release(ReceivePause::Reason::Timers);
}

QByteArray TLogBookInvulForm::tempText() const
{
    return Tempmemo->toPlainText().toLatin1();
}

void TLogBookInvulForm::CallEditDblClick()
{
    DatumEnTyd();
    CallEdit->setText(QString::fromLatin1(tempText()));
    update();
}

void TLogBookInvulForm::NameEditDblClick()
{
    NameEdit->setText(QString::fromLatin1(tempText()));
    update();
}

void TLogBookInvulForm::QthEditDblClick()
{
    QthEdit->setText(QString::fromLatin1(tempText()));
    update();
}

void TLogBookInvulForm::DatumEnTyd()
{
    const LogBookStamp stamp = logBookStamp(clock(), m_settings.TimesInUTC);
    if (DateEdit->text().isEmpty())
        DateEdit->setText(stamp.date);
    TimeEdit->setText(stamp.time);
}

void TLogBookInvulForm::LogInvulSaveKnopClick()
{
    m_position.LogBuffer = makeLogRecord({bytesOf(CallEdit), bytesOf(NameEdit), bytesOf(QthEdit), bytesOf(DateEdit),
                                     bytesOf(TimeEdit), bytesOf(Infomemo).left(50)});
    qint32 count = m_position.LogRecordCount;
    if (!appendLogRecord(logBookFile(), m_position.LogBuffer, count)) {
        // Nothing is counted and the fields keep their text, so the operator can try again.
        OperatorDialogs::message(this, QStringLiteral("Varnek"), logBookFile().errorString(), QMessageBox::Critical);
        return;
    }
    m_position.LogRecordCount = count;
    ++m_position.LogCurrentRecord;
    for (QLineEdit* field : {CallEdit, NameEdit, QthEdit, DateEdit, TimeEdit, Infomemo})
        field->clear();
    m_pause.release(ReceivePause::Reason::Timers);
    emit scrollNaarEndRequested();
    emit focusTransmitRequested();
    Tempmemo->clear();
    m_position.PickedText.clear();
    close();
}

void TLogBookInvulForm::OkClick()
{
    m_pause.release(ReceivePause::Reason::Timers);
    emit focusTransmitRequested();
    Tempmemo->clear();
    m_position.PickedText.clear();
    emit clearReceiveSelectionRequested();
    close();
}
