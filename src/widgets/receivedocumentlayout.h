// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextDocumentLayout>

// The receive pane's document layout. While a pass of received text is under way the changes are
// only noted; they are laid out once when the view next follows (a display frame), so a line that
// grows over many passes is laid out once a frame instead of once a pass.
class ReceiveDocumentLayout final : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    void deferChanges() { m_deferring = true; }
    // Lays out what changed since deferChanges(); nothing when nothing is pending.
    void applyChanges();
    bool changesPending() const { return m_headRemoved > 0 || m_tailFrom >= 0; }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    bool m_deferring = false;
    // Received text changes the pane at its two ends only: the trim takes characters from the
    // start, the text comes and goes at the end. Noted in the positions of the final text.
    int m_headRemoved = 0;
    int m_tailFrom = -1;
};
