// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class TVkSpeedButton;

// The question when a chosen file is already on disk: delete (overwrite) it, append to it, or cancel.
// Any other way of closing it (the close box, Esc) answers Cancel.
class TFileBestaatForm final : public QDialog
{
    Q_OBJECT

public:
    enum class Answer { Delete, Append, Cancel };

    explicit TFileBestaatForm(QWidget* parent = nullptr);

    // Shows the dialog modally, centred on the screen, with the file's name (no directory) as caption.
    Answer ask(const QString& filePath, const QString& line1, const QString& line2, bool appendEnabled);
    Answer answer() const { return m_answer; }

    QLabel* FoundLabel = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    TVkSpeedButton* YesKnop = nullptr;
    TVkSpeedButton* Noknop = nullptr;
    TVkSpeedButton* CancelKnop = nullptr;

private:
    void answerWith(Answer answer);

    Answer m_answer = Answer::Cancel;
};
