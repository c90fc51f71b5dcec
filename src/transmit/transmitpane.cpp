// SPDX-License-Identifier: GPL-3.0-or-later
// The transmit pane: every typed character goes to the PTC the moment it is typed.
#include "transmit/transmitpath.h"

#include "app/colours.h"
#include "app/settings.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "platform/beep.h"
#include "platform/operatordialogs.h"
#include "link/linkcontrol.h"
#include "receive/housekeeping.h"
#include "receive/statusmodel.h"
#include "widgets/keytable.h"
#include "widgets/panelines.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTextCursor>

namespace {
constexpr quint8 Backspace = 8;
constexpr quint8 Esc = 27;
constexpr char CR = 0x0D;

Qt::KeyboardModifiers HeldModifiers(Qt::KeyboardModifiers modifiers)
{
    // The keypad flag only says where the key sits; Ins on the keypad is still Ins.
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// The pane's selection as it goes on the line: its line breaks become CR, the PTC's line end; the
// line feed is never sent for a line break.
QByteArray SelectionForLine(const QString& selected)
{
    QString text = selected;
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\r'));
    text.replace(QChar::LineSeparator, QLatin1Char('\r'));
    return text.toLatin1();
}

QString SelectionForPane(const QString& selected)
{
    QString text = selected;
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}
} // namespace

void TransmitPath::AppendTransmitLine(const QByteArray& line)
{
    m_transmitPane.AppendLine(QString::fromLatin1(line));
}

void TransmitPath::TransmitWindowKeyPress(quint8 character)
{
    // On the empty line after a sent line the Backspace must take an empty line of its own, not the
    // line break of the sent line: a sent line is never joined with the next one.
    if (character == Backspace && m_transmitPane.TextLength() > 0 && m_transmitPane.EndsWithLineFeed())
        m_transmitPane.AppendLine(QString());

    m_receivePane.CaretToEnd();

    if (character == Esc && m_pause.holds(ReceivePause::Reason::ScrollBack)) {
        m_housekeeping.ScrollNaarEnd();
        return;
    }
    if (character == Esc && m_pause.holds(ReceivePause::Reason::Menu)) {
        m_pause.release(ReceivePause::Reason::Menu);
        return;
    }

    switch (ActionForTypedCode(character)) {
    case TypedKeyAction::Nothing:
        return;
    case TypedKeyAction::SendCtrl:
        m_linkControl.SendCTRL(character);
        return;
    case TypedKeyAction::Send:
        // While a file goes out Esc is its abort key. Sent as a byte it would make the PTC read the
        // file's next line as a command instead of passing it to the other station.
        if (character == Esc && FileTransmissionRunning())
            return;
        m_linkControl.ZendNaarPtc(QByteArray(1, static_cast<char>(character)));
        return;
    case TypedKeyAction::Enter:
        break;
    }

    QTextCursor cursor = m_transmitPane.textCursor();
    if (!cursor.hasSelection()) {
        m_linkControl.ZendNaarPtc(QByteArray(1, CR));
        return;
    }
    // A selection of any size goes out line by line under the PTC's flow control, as a stored text
    // does; a short one is through at once.
    const QString selected = cursor.selectedText();
    SendText(SelectionForLine(selected) + CR, QStringLiteral("the selection"));
    m_transmitPane.AppendLine(SelectionForPane(selected));
    // The Enter that follows takes effect at the end, behind the line just added; at the old
    // selection it would replace the text that was sent.
    cursor.movePosition(QTextCursor::End);
    m_transmitPane.setTextCursor(cursor);
}

void TransmitPath::TransmitWindowKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = HeldModifiers(modifiers);
    if (key == Qt::Key_PageUp && held == Qt::ControlModifier) {
        m_pause.hold(ReceivePause::Reason::ScrollBack);
        m_receivePane.PageUp();
    } else if (key == Qt::Key_Insert && held == Qt::ControlModifier) {
        if (m_receivePane.hasSelection()) {
            QApplication::clipboard()->setText(QString::fromLatin1(m_receivePane.selectedBytes()));
            m_linkStatus.clearCallOnCopy();
            m_receivePane.CaretToEnd();
        }
    } else if (key == Qt::Key_Insert && held == Qt::ShiftModifier) {
        // Pasting sends nothing; the pasted text goes out when it is selected and Enter is pressed.
        m_transmitPane.paste();
    }
}

void TransmitPath::TransmitWindowCharacterRefused(const QString& character)
{
    Beep();
    if (m_refusedCharacterNoted)
        return;
    m_refusedCharacterNoted = true;
    // The receive pane holds Latin-1 only, so the character is named by its code.
    QString code;
    for (const char32_t point : character.toUcs4())
        code += QStringLiteral("U+%1").arg(uint(point), 4, 16, QLatin1Char('0')).toUpper();
    AddPaneLines(m_receivePane, (code + QStringLiteral(" cannot be sent: the PTC takes Latin-1 characters only")).toLatin1(),
                 Colours::Red);
}

void TransmitPath::TransmitWindowPasteRefused(qsizetype size)
{
    OperatorDialogs::message(&m_dialogParent, QStringLiteral("Warning"),
                             QStringLiteral("Nothing was pasted: the text holds %1 characters, and the transmit pane "
                                            "takes at most %2 (64 KiB) at a time.")
                                 .arg(size)
                                 .arg(TTransmitWindow::MaxPasteLength));
}

void TransmitPath::TransmitWindowClick()
{
    m_transmitPane.setFocus();
    m_housekeeping.ScrollNaarEnd();
    m_pause.release(ReceivePause::Reason::Menu);
}

void TransmitPath::TransmitWindowMouseMove()
{
    m_pause.release(ReceivePause::Reason::Menu);
}

void TransmitPath::ClearTransmitBufferClick()
{
    m_housekeeping.ScrollNaarEnd();
    m_linkControl.ClearTransmitBuffer();
}

void TransmitPath::MenuClearTxScreenClick()
{
    m_transmitPane.clear();
}

void TransmitPath::ZetTransmitbalkTerug()
{
    m_status.setText(StatusModel::TransmitBar, QString::fromLatin1(m_settings.Transmitbartext));
    m_settings.MaildropOn = false;
    m_status.setColours(StatusModel::TransmitBar, m_receiveBar.palette().color(QPalette::Window), Colours::Black);
}

void TransmitPath::ShowTransmitBarNotice(const QString& text)
{
    m_status.setText(StatusModel::TransmitBar, text);
    m_status.setColours(StatusModel::TransmitBar, Colours::Red, Colours::White);
}
