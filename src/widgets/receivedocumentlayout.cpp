// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/receivedocumentlayout.h"

#include <QTextDocument>

void ReceiveDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    if (!m_deferring) {
        // Anything else changing the text first gets the noted changes laid out, in their order.
        applyChanges();
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        return;
    }
    if (from == 0 && charsAdded == 0) {
        m_headRemoved += charsRemoved;
        if (m_tailFrom >= 0)
            m_tailFrom = qMax(0, m_tailFrom - charsRemoved);
        return;
    }
    m_tailFrom = m_tailFrom < 0 ? from : qMin(m_tailFrom, from);
}

void ReceiveDocumentLayout::applyChanges()
{
    m_deferring = false;
    if (m_headRemoved > 0) {
        const int removed = m_headRemoved;
        m_headRemoved = 0;
        QPlainTextDocumentLayout::documentChanged(0, removed, 0);
    }
    if (m_tailFrom >= 0) {
        const int length = document()->characterCount() - 1;
        const int from = qMin(m_tailFrom, qMax(0, length - 1));
        m_tailFrom = -1;
        // From the first changed character to the end of the text.
        QPlainTextDocumentLayout::documentChanged(from, 0, qMax(1, length - from));
    }
}
