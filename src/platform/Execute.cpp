/*
 * Starts a process on a worker thread and holds that thread until the process ends, or keeps the
 * error when starting fails.
 */
#include "platform/Execute.h"

TExecute::TExecute(std::string commandLine, std::optional<std::string> workingDirectory, TNotifyEvent onTerminate)
    : FCmdLine(std::move(commandLine)), FWorkingDirectory(std::move(workingDirectory)) {
    FreeOnTerminate = true;
    OnTerminate = std::move(onTerminate);
    // Comes last, since Execute may run at once.
    Start();
}

void TExecute::Execute() {
    os::ProcessStart start = os::StartProcess(FCmdLine, FWorkingDirectory);
    if (!start.started) {
        FStartError = start.error;
        return;
    }
    os::WaitForProcess(start.process);
}
