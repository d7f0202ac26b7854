// SDL backend: the one state of the Linux backend (sdl_state.h), and the parts' access
// to their share of it. Depends on the C++ standard library only.

#include "platform/sdl/sdl_state.h"

namespace sdl {

namespace {

// Made in place: the state holds mutexes, atomics and a thread, which cannot be assigned.
// Never destroyed: when the program ends, the signal thread still waits and a worker may
// still be using the state.
std::optional<State>& Slot() {
    static auto* state = new std::optional<State>(std::in_place);
    return *state;
}

}  // namespace

State& GetState() { return *Slot(); }

void ResetState() { Slot().emplace(); }

}  // namespace sdl

namespace unixos {

State& GetState() { return sdl::GetState().unixState; }

}  // namespace unixos

namespace x11 {

KeyWatch& GetKeyWatch() { return sdl::GetState().keyWatch; }

}  // namespace x11
