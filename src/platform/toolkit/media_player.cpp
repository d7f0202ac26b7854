/*
 * Plays one media file through a backend device that the player holds from Open until Close. The
 * other operations forward to that device and throw EMCIDeviceError while there is none.
 */
#include "platform/toolkit/backend.h"
#include "platform/toolkit/toolkit.h"

TMediaPlayer::TMediaPlayer(TForm* owner, std::string name) : TComponent(owner, std::move(name)) {}

TMediaPlayer::~TMediaPlayer() = default;

void TMediaPlayer::RequireOpen() const {
    if (!device_) throw EMCIDeviceError("No MCI device open");
}

void TMediaPlayer::Open() {
    // The old device goes first, so an open that throws leaves the player closed rather than on
    // the previous file.
    Close();
    device_ = backend::OpenMedia(FileName);
}

void TMediaPlayer::Close() { device_.reset(); }

void TMediaPlayer::Rewind() {
    RequireOpen();
    device_->Seek(0);
}

void TMediaPlayer::Play() {
    RequireOpen();
    device_->Play([this](TMPNotifyValue value) { Notify(value); });
}

void TMediaPlayer::Stop() {
    RequireOpen();
    device_->Stop();
}

std::uint32_t TMediaPlayer::Position() {
    RequireOpen();
    return device_->Position();
}

std::uint32_t TMediaPlayer::Length() {
    RequireOpen();
    return device_->Length();
}

std::optional<std::uint32_t> TMediaPlayer::LengthMs() {
    RequireOpen();
    return device_->LengthMs();
}

void TMediaPlayer::Notify(TMPNotifyValue value) {
    // Stored before the event fires, so the handler already finds the new value.
    notifyValue_ = value;
    Fire(OnNotify, this);
}
