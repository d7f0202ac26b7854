#pragma once
// The worker that starts the game and waits for its process to end.
// TExecute, FCmdLine...: the toolkit's naming (T for a class, F for a field).

#include <optional>
#include <string>

#include "platform/os.h"
#include "platform/toolkit/toolkit.h"

class TExecute : public TThread {
public:
    // Starts running at once and frees itself after onTerminate has run on the UI thread.
    // workingDirectory: the game's folder, or nothing for the launcher's own.
    TExecute(std::string commandLine, std::optional<std::string> workingDirectory, TNotifyEvent onTerminate);

    // Why the game could not be started; empty when it started.
    const std::string& StartError() const { return FStartError; }

protected:
    void Execute() override;

private:
    std::string FCmdLine;
    std::optional<std::string> FWorkingDirectory;
    std::string FStartError;
};
