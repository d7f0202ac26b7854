#include "platform/toolkit/backend.h"
#include "platform/toolkit/toolkit.h"

TApplication* Application = nullptr;

void Fire(const TNotifyEvent& handler, TObject* sender) {
    if (handler) Application->Dispatch([&] { handler(sender); });
}

void TApplication::Initialize() { backend::Initialize(Title); }

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
    TForm* raw = form.get();
    forms_.push_back(std::move(form));
    raw->Create();
}

void TApplication::Run() {
    StartRunning();
    if (!terminated_) backend::RunLoop();
    Shutdown();
}

void TApplication::StartRunning() {
    if (TForm* main = MainForm()) main->Show();
}

void TApplication::Shutdown() {
    // Last created first, so the main form and its timer outlive the other screens.
    while (!forms_.empty()) {
        forms_.back()->Destroy();
        forms_.pop_back();
    }
}

void TApplication::EndSession() {
    Terminate();
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) (*it)->RunDestroyHandlers();
}

void TApplication::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    backend::QuitLoop();
}

void TApplication::Dispatch(const std::function<void()>& handler) {
    // Whatever escapes, ours or the library's (std::bad_alloc among them), is shown and
    // the program goes on.
    try {
        handler();
    } catch (const Exception& error) {
        ShowException(error);
    } catch (const std::exception& error) {
        ShowException(Exception(error.what()));
    } catch (...) {
        ShowException(Exception("Unknown error"));
    }
}

void TApplication::ShowException(const Exception& error) {
    // The box takes the keyboard: a key held now is released there.
    for (const auto& form : forms_) form->ForgetKeyPresses();
    backend::ShowErrorBox(Title, ErrorBoxText(error.Message()));
}

std::string TApplication::ErrorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
        return message + ".";
    }
    return message;
}
