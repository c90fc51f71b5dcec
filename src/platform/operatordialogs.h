// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Every modal question to the operator goes through here. Normally the real Qt dialog is shown; a test
// queues the answers beforehand and reads back what was asked, and no dialog appears.
namespace OperatorDialogs {

enum class Kind { Message, Confirmation, Input, OpenFile, Choice };

// A button's own caption where the standard one would not say what it does.
struct ButtonText
{
    QMessageBox::StandardButton button = QMessageBox::NoButton;
    QString text;
};

// A message box with the given buttons; returns the button chosen (Escape gives the escape button).
QMessageBox::StandardButton message(QWidget* parent, const QString& caption, const QString& text,
                                    QMessageBox::Icon icon = QMessageBox::Warning,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    const QList<ButtonText>& buttonTexts = {});

// OK and Cancel; true for OK.
bool confirm(QWidget* parent, const QString& caption, const QString& text,
             QMessageBox::Icon icon = QMessageBox::Question);

// A question with buttons of its own; returns the index of the button chosen. Escape or the close
// box give the last button, which is to be the one that changes nothing.
int choose(QWidget* parent, const QString& caption, const QString& text, const QStringList& buttons,
           QMessageBox::Icon icon = QMessageBox::Question);

struct InputResult
{
    QString text;
    bool ok = false;
};
InputResult input(QWidget* parent, const QString& caption, const QString& prompt, const QString& defaultText = {});

// Whether the file dialog accepts only existing files, or also a new name (a log or save to create);
// Save is the save dialog, which asks itself before an existing file is replaced.
enum class FileChoice { Existing, ExistingOrNew, Save };

// Returns the chosen path, or an empty text when cancelled. selectedFilter, when given, holds the
// filter to start with and receives the one the operator used.
QString openFile(QWidget* parent, const QString& title, const QString& directory, const QStringList& filters,
                 QString* selectedFilter = nullptr, FileChoice choice = FileChoice::Existing);

// ---- for tests ----

struct Answer
{
    Kind kind = Kind::Message;
    QMessageBox::StandardButton button = QMessageBox::Ok; // Message
    bool accepted = true;                                 // Confirmation, Input
    QString text;                                         // Input: the text; OpenFile: the path; Choice: the button
    QString selectedFilter;                               // OpenFile
    std::function<void()> whenAsked;                      // runs as the question is asked
};

struct Question
{
    Kind kind = Kind::Message;
    QString caption;
    QString text;        // message text or prompt
    QString defaultText; // Input: the default; OpenFile: the directory or file name
    QStringList filters; // OpenFile; Choice: the buttons
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QList<ButtonText> buttonTexts; // Message: the captions given instead of the standard ones
    bool answered = false; // false when no answer was queued in test mode
};

void queueAnswer(const Answer& answer);
void queueButton(QMessageBox::StandardButton button);
void queueConfirm(bool ok);
void queueInput(const QString& text, bool ok = true);
void queueChoice(const QString& button);
void queueOpenFile(const QString& path, const QString& selectedFilter = {});
int pendingAnswers();

// Every dialog asked for since the last clear, in order.
QList<Question> asked();
QList<Question> takeAsked();
// Forgets the questions with this text, so that one a test support answers for every test (the
// start-up's question for the own call) does not stand among those a test looks at.
void dropAsked(const QString& text);

// While a TestMode lives, a dialog without a queued answer is not shown either: it is recorded as
// unanswered and gets the cancelling answer, so a forgotten answer fails a test instead of hanging it.
class TestMode final
{
public:
    TestMode();
    ~TestMode();
    TestMode(const TestMode&) = delete;
    TestMode& operator=(const TestMode&) = delete;
};

} // namespace OperatorDialogs
