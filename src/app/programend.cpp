// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/programend.h"

#include <cstdio>
#include <cstdlib>

namespace {

ProgramEndHandler& handler()
{
    static ProgramEndHandler h;
    return h;
}

} // namespace

void EndProgramAtOnce(int exitCode)
{
    if (const ProgramEndHandler& h = handler()) {
        h(exitCode);
        return;
    }
    std::fflush(nullptr);
    // Not exit(): destructors of static objects must not run while the application object and its
    // windows still exist.
    std::_Exit(exitCode);
}

ProgramEndHandler setProgramEndHandler(ProgramEndHandler newHandler)
{
    ProgramEndHandler previous = std::move(handler());
    handler() = std::move(newHandler);
    return previous;
}

ProgramEndRecorder::ProgramEndRecorder()
{
    m_previous = setProgramEndHandler([this](int exitCode) {
        ++m_count;
        m_lastExitCode = exitCode;
    });
}

ProgramEndRecorder::~ProgramEndRecorder()
{
    setProgramEndHandler(std::move(m_previous));
}
