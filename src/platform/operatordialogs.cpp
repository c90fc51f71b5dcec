// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/operatordialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QPushButton>
#include <QQueue>
#include <QScreen>

#include <utility>

namespace OperatorDialogs {
namespace {

// The script and the log behind all the dialog functions: the queue functions fill answers,
// scripted() takes from it and adds to asked, and TestMode empties both.
struct State
{
    QQueue<Answer> answers;
    QList<Question> asked;
    // A count and not a flag, so that a TestMode ending inside another one does not let real
    // dialogs appear again.
    int testModes = 0;
};

// Built on the first call, so it is ready even for a caller that runs during static
// initialization. It has no lock.
State& state()
{
    static State s;
    return s;
}

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Message:
        return "message box";
    case Kind::Confirmation:
        return "confirmation";
    case Kind::Input:
        return "input box";
    case Kind::OpenFile:
        return "file-open dialog";
    case Kind::Choice:
        return "question";
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new kind is not named here.
    return "dialog";
}

// Records the question; returns the queued answer when there is one, or when in test mode a
// cancelling one (answered stays false). Returns false when the real dialog is to be shown.
bool scripted(Question question, Answer* answer)
{
    State& s = state();
    // A queued answer is used whether or not a TestMode lives; the count matters only once the
    // queue is empty.
    if (!s.answers.isEmpty()) {
        *answer = s.answers.dequeue();
        // The callback runs after its answer has left the queue but before the question is logged:
        // it can queue answers for later dialogs, and asked() does not yet hold this question.
        if (answer->whenAsked)
            answer->whenAsked();
        // A wrong kind only warns. The answer is still used, so a confirmation that meets a queued
        // button reads that answer's accepted, which is true by default.
        if (answer->kind != question.kind)
            qWarning("OperatorDialogs: a %s was asked but the queued answer is for a %s", kindName(question.kind),
                     kindName(answer->kind));
        question.answered = true;
        s.asked.append(question);
        return true;
    }
    if (s.testModes > 0) {
        qWarning("OperatorDialogs: unanswered %s \"%s\"", kindName(question.kind), qPrintable(question.caption));
        *answer = Answer{question.kind, QMessageBox::NoButton, false, {}, {}, {}};
        s.asked.append(question);
        return true;
    }
    // A dialog really shown is logged as answered too, so false marks only a question that found
    // no answer in test mode.
    question.answered = true;
    s.asked.append(question);
    return false;
}

// Texts come with CR LF line ends; Qt's labels want LF alone.
QString shown(const QString& text)
{
    // Only the displayed copy is changed. The logged Question keeps its CR LF, and dropAsked() has
    // to be given the text in that form.
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

// A short text makes a narrow box, and the window manager then cuts its caption ("W... g"): the box
// is kept wide enough for the caption, the title bar's buttons and icon beside it.
void fitCaption(QMessageBox& box, const QString& caption)
{
    constexpr int TitleBarExtras = 160;
    const int needed = QFontMetrics(QApplication::font()).horizontalAdvance(caption) + TitleBarExtras;
    // QMessageBox sizes itself from its layout, so the width is forced by an empty item in a new
    // last row across all columns. A caption 200 pixels wide asks for 360.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

} // namespace

QMessageBox::StandardButton message(QWidget* parent, const QString& caption, const QString& text,
                                    QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                    const QList<ButtonText>& buttonTexts)
{
    Question q;
    q.kind = Kind::Message;
    q.caption = caption;
    q.text = text;
    q.icon = icon;
    q.buttons = buttons;
    q.buttonTexts = buttonTexts;
    Answer a;
    // In test mode without a queued answer this returns NoButton, which a caller has to take as a
    // refusal like any other button it did not hope for.
    if (scripted(q, &a))
        return a.button;
    QMessageBox box(icon, caption, shown(text), buttons, parent);
    for (const ButtonText& b : buttonTexts) {
        // A text for a button that is not in the box finds no button and is passed over.
        if (QAbstractButton* button = box.button(b.button))
            button->setText(b.text);
    }
    fitCaption(box, caption);
    return QMessageBox::StandardButton(box.exec());
}

bool confirm(QWidget* parent, const QString& caption, const QString& text, QMessageBox::Icon icon)
{
    Question q;
    q.kind = Kind::Confirmation;
    q.caption = caption;
    q.text = text;
    q.icon = icon;
    q.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    Answer a;
    if (scripted(q, &a))
        return a.accepted;
    QMessageBox box(icon, caption, shown(text), QMessageBox::Ok | QMessageBox::Cancel, parent);
    fitCaption(box, caption);
    // Enter accepts and Escape or the close box refuses; anything but OK counts as false.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

int choose(QWidget* parent, const QString& caption, const QString& text, const QStringList& buttons,
           QMessageBox::Icon icon)
{
    Question q;
    q.kind = Kind::Choice;
    q.caption = caption;
    q.text = text;
    q.icon = icon;
    // Question has no list for custom buttons, so their captions travel in filters.
    q.filters = buttons;
    // The last index is the fallback for every way out without a choice: 2 for three buttons, -1
    // for an empty list.
    const int escape = int(buttons.size()) - 1;
    Answer a;
    if (scripted(q, &a)) {
        // The answer names a button by its caption. With "Replace", "Append" and "Cancel", the
        // text "Append" gives 1, while an unknown caption gives -1 and so falls back to 2.
        const int chosen = int(buttons.indexOf(a.text));
        return a.accepted && chosen >= 0 ? chosen : escape;
    }
    QMessageBox box(icon, caption, shown(text), QMessageBox::NoButton, parent);
    // Kept in the order of the captions, because the box may arrange its buttons by role; a
    // position in this list is the index the caller gets.
    QList<QAbstractButton*> made;
    for (int i = 0; i < buttons.size(); ++i)
        made << box.addButton(buttons[i], i == escape ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    if (!made.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(made.first()));
        box.setEscapeButton(made.last());
    }
    box.exec();
    // The value exec() returns says nothing useful for custom buttons, so the clicked one is
    // looked up instead.
    const int chosen = int(made.indexOf(box.clickedButton()));
    return chosen >= 0 ? chosen : escape;
}

InputResult input(QWidget* parent, const QString& caption, const QString& prompt, const QString& defaultText)
{
    Question q;
    q.kind = Kind::Input;
    q.caption = caption;
    q.text = prompt;
    q.defaultText = defaultText;
    Answer a;
    if (scripted(q, &a))
        return a.accepted ? InputResult{a.text, true} : InputResult{};
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(shown(prompt));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(defaultText);
    // Asked before its window is on screen (the start's question for the own call), a dialog
    // would open over that window's unplaced corner: it opens in the middle of the screen.
    if (!parent || !parent->window()->isVisible()) {
        // The size must be settled before the middle is worked out. On a free area of 1920 by 1080
        // a 400 by 200 dialog has its corner at 959 - 199 = 760 and 539 - 99 = 440.
        dialog.adjustSize();
        if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
            dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    }
    InputResult result;
    // ok tells an accepted empty text from a cancelled dialog, which leaves text empty as well.
    result.ok = dialog.exec() == QDialog::Accepted;
    if (result.ok)
        result.text = dialog.textValue();
    return result;
}

QString openFile(QWidget* parent, const QString& title, const QString& directory, const QStringList& filters,
                 QString* selectedFilter, FileChoice choice)
{
    Question q;
    q.kind = Kind::OpenFile;
    q.caption = title;
    q.defaultText = directory;
    q.filters = filters;
    // The filter to start with is logged in text, since a file question has no prompt.
    if (selectedFilter)
        q.text = *selectedFilter;
    Answer a;
    if (scripted(q, &a)) {
        // An answer that names no filter leaves the caller's filter as it was.
        if (selectedFilter && !a.selectedFilter.isEmpty())
            *selectedFilter = a.selectedFilter;
        return a.accepted ? a.text : QString();
    }
    // The dialogs work on a copy, which goes back to the caller only together with a path;
    // cancelling leaves the caller's filter alone.
    QString filter = selectedFilter ? *selectedFilter : QString();
    QString path;
    if (choice == FileChoice::ExistingOrNew) {
        // An open dialog that also takes a name not yet on disk, without asking about overwriting:
        // the caller asks its own question about an existing file.
        QFileDialog dialog(parent, title, directory, filters.join(QLatin1String(";;")));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!filter.isEmpty())
            dialog.selectNameFilter(filter);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            path = dialog.selectedFiles().constFirst();
            filter = dialog.selectedNameFilter();
        }
    } else if (choice == FileChoice::Save) {
        path = QFileDialog::getSaveFileName(parent, title, directory, filters.join(QLatin1String(";;")), &filter);
    } else {
        path = QFileDialog::getOpenFileName(parent, title, directory, filters.join(QLatin1String(";;")), &filter);
    }
    if (selectedFilter && !path.isEmpty())
        *selectedFilter = filter;
    return path;
}

// Answers are used first in, first out, so they must be queued in the order the dialogs will come.
void queueAnswer(const Answer& answer)
{
    state().answers.enqueue(answer);
}

void queueButton(QMessageBox::StandardButton button)
{
    Answer a;
    a.kind = Kind::Message;
    a.button = button;
    queueAnswer(a);
}

void queueConfirm(bool ok)
{
    Answer a;
    a.kind = Kind::Confirmation;
    a.accepted = ok;
    queueAnswer(a);
}

void queueInput(const QString& text, bool ok)
{
    Answer a;
    a.kind = Kind::Input;
    a.text = text;
    a.accepted = ok;
    queueAnswer(a);
}

// accepted keeps its default of true here, so the caption alone decides what choose() returns.
void queueChoice(const QString& button)
{
    Answer a;
    a.kind = Kind::Choice;
    a.text = button;
    queueAnswer(a);
}

void queueOpenFile(const QString& path, const QString& selectedFilter)
{
    Answer a;
    a.kind = Kind::OpenFile;
    a.text = path;
    // An empty path stands for a cancelled dialog.
    a.accepted = !path.isEmpty();
    a.selectedFilter = selectedFilter;
    queueAnswer(a);
}

// Above zero at the end of a test, this shows that an expected dialog never came.
int pendingAnswers()
{
    return int(state().answers.size());
}

QList<Question> asked()
{
    return state().asked;
}

QList<Question> takeAsked()
{
    // Hands over the log and leaves an empty one, so the next call gives only what was asked in
    // between.
    return std::exchange(state().asked, {});
}

void dropAsked(const QString& text)
{
    // The whole text must match, and each question that has it goes, whatever its kind.
    state().asked.removeIf([&text](const Question& q) { return q.text == text; });
}

// Starts with an empty script and log, so answers have to be queued after the TestMode is made;
// earlier ones are lost.
TestMode::TestMode()
{
    ++state().testModes;
    state().answers.clear();
    state().asked.clear();
}

// Unused answers are dropped, or they would answer the dialogs of the next test.
TestMode::~TestMode()
{
    --state().testModes;
    state().answers.clear();
    state().asked.clear();
}

} // namespace OperatorDialogs
