// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Ends the process at once: no close sequence, no settings written, no window closed. Used when the
// settings file is missing, where there is nothing the program could sensibly do.
void EndProgramAtOnce(int exitCode = 1);

using ProgramEndHandler = std::function<void(int exitCode)>;
// Installs a handler in place of ending the process (an empty one restores it); returns the previous
// one. With a handler installed, EndProgramAtOnce returns to its caller.
ProgramEndHandler setProgramEndHandler(ProgramEndHandler handler);

// For tests: while it lives, EndProgramAtOnce only counts.
class ProgramEndRecorder final
{
public:
    ProgramEndRecorder();
    ~ProgramEndRecorder();
    ProgramEndRecorder(const ProgramEndRecorder&) = delete;
    ProgramEndRecorder& operator=(const ProgramEndRecorder&) = delete;

    int count() const { return m_count; }
    int lastExitCode() const { return m_lastExitCode; }

private:
    int m_count = 0;
    int m_lastExitCode = 0;
    ProgramEndHandler m_previous;
};
