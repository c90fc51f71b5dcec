// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/formhelpers.h"

#include "logbook/listing.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// Gives the forms' standard widgets a typing limit, a click action and capitals without
// subclassing them, and creates their labels and one-line fields. The limit and the click are
// event filters, which see an event before the widget does; the capitals hang on the field's
// textChanged signal. Each filter is a child of its widget and is deleted with it.
class TypingLimit final : public QObject
{
public:
    TypingLimit(QWidget* edit, int maxCharacters) : QObject(edit), m_edit(edit), m_max(maxCharacters) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        auto* plain = qobject_cast<QPlainTextEdit*>(m_edit);
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            return true;
        const QString typed = key->text();
        // Backspace, arrows and shortcuts carry no printable text, so they pass even when the box
        // is full.
        if (typed.isEmpty() || !typed.at(0).isPrint())
            return false;
        qsizetype length = 0;
        qsizetype selected = 0;
        if (auto* line = qobject_cast<QLineEdit*>(m_edit)) {
            length = line->text().size();
            selected = line->selectedText().size();
        } else if (plain) {
            // characterCount() includes the closing paragraph mark, so an empty document reports
            // 1.
            length = plain->document()->characterCount() - 1;
            selected = plain->textCursor().selectedText().size();
        }
        // Typed text replaces the selection: with a limit of 8, a full box and 3 characters
        // selected, one key gives 8 - 3 + 1 = 6 and passes; with nothing selected, 9 > 8 swallows
        // it.
        return length - selected + typed.size() > m_max;
    }

private:
    QWidget* m_edit;
    int m_max;
};

class ClickFilter final : public QObject
{
public:
    ClickFilter(QWidget* widget, std::function<void()> action)
        : QObject(widget), m_widget(widget), m_action(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool click = m_pressed && mouse->button() == Qt::LeftButton
                               && m_widget->rect().contains(mouse->position().toPoint());
            // Cleared before the action runs, so one press counts for one release at most, even if
            // the action processes events itself.
            m_pressed = false;
            if (click && m_action)
                m_action();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_widget;
    std::function<void()> m_action;
    bool m_pressed = false;
};

} // namespace

void limitTyping(QWidget* edit, int maxCharacters)
{
    edit->installEventFilter(new TypingLimit(edit, maxCharacters));
}

void onClick(QWidget* widget, std::function<void()> action)
{
    widget->installEventFilter(new ClickFilter(widget, std::move(action)));
}

void makeCapitalsOnly(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        const QString upper = QString::fromLatin1(latin1Capitals(text.toLatin1()));
        if (upper != text) {
            const int cursor = edit->cursorPosition();
            // setText() emits textChanged again and moves the cursor to the end. The nested call
            // finds capitals already and stops; letters are replaced one for one, so the saved
            // position still fits.
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        }
    });
}

QLabel* placeLabel(QWidget* form, const char* objectName, const QString& text, const QFont& font, const QRect& place)
{
    auto* label = new QLabel(text, form);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setFont(font);
    label->setGeometry(place);
    return label;
}

QLineEdit* placeLineEdit(QWidget* form, const char* objectName, const QRect& place, const QFont* font)
{
    auto* edit = new QLineEdit(form);
    edit->setObjectName(QString::fromLatin1(objectName));
    if (font)
        edit->setFont(*font);
    edit->setGeometry(place);
    return edit;
}
