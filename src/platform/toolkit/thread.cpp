#include "platform/toolkit/backend.h"
#include "platform/toolkit/toolkit.h"

void TThread::Start() {
    backend::StartThread([this] { Run(); });
}

void TThread::Run() {
    Execute();
    // The completion runs on the UI thread while this thread waits for it.
    backend::Synchronize([this] { Fire(OnTerminate, this); });
    if (FreeOnTerminate) delete this;
}
