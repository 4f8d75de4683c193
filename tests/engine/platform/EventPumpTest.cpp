// Platform events to engine events, without a display: the events are made by hand.
#include "engine/platform/EventPump.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using namespace eng;

namespace {

// Runs one event through EventPump::Translate and returns what it filled in. EXPECT is used
// because gtest's ASSERT macros return from the function and so cannot stand in one that returns a
// value. A refused event therefore fails the test with its type number, and the caller's own
// checks still run on whatever out holds.
PlatformEvent Translated(const SDL_Event& in) {
    PlatformEvent out;
    EXPECT_TRUE(EventPump::Translate(in, out)) << "event type " << in.type;
    return out;
}

// The braces zero the event, so a test sets just the fields it cares about and the others read as
// 0. Assigning a new Of(...) to an event already in use also wipes what the previous case left in
// the union.
SDL_Event Of(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.common.timestamp = 1234;
    return e;
}

TEST(EventPumpTranslate, KeysKeepKeyRepeatAndModifiers) {
    SDL_Event e = Of(SDL_KEYDOWN);
    e.key.keysym.sym = SDLK_w;
    // SDL has separate bits for left and right shift; the left one on its own must come out as
    // exactly kModShift, with no other bit set.
    e.key.keysym.mod = KMOD_LSHIFT;
    e.key.repeat = 1;
    PlatformEvent k = Translated(e);
    EXPECT_EQ(k.type, PlatformEventType::KeyDown);
    EXPECT_EQ(k.timeMs, 1234u);
    EXPECT_EQ(k.key.key, Key::W);
    EXPECT_TRUE(k.key.repeat);
    EXPECT_EQ(k.key.modifiers, kModShift);

    e = Of(SDL_KEYUP);
    e.key.keysym.sym = SDLK_AC_BACK;
    k = Translated(e);
    EXPECT_EQ(k.type, PlatformEventType::KeyUp);
    EXPECT_EQ(k.key.key, Key::AcBack);

    // The event is still the key-up from above with another key in it. The result pairs
    // Key::Unknown with the raw SDL code, so a caller can still tell such keys apart.
    e.key.keysym.sym = SDLK_CAPSLOCK;
    k = Translated(e);
    EXPECT_EQ(k.key.key, Key::Unknown);
    EXPECT_EQ(k.key.platformCode, SDLK_CAPSLOCK) << "unmapped keys still carry their code";
}

TEST(EventPumpTranslate, MouseAndTouch) {
    SDL_Event e = Of(SDL_MOUSEBUTTONDOWN);
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 100;
    e.button.y = 50;
    e.button.clicks = 2;
    PlatformEvent m = Translated(e);
    EXPECT_EQ(m.type, PlatformEventType::MouseDown);
    EXPECT_EQ(m.mouse.button, MouseButton::Right);
    EXPECT_EQ(m.mouse.x, 100);
    EXPECT_EQ(m.mouse.clicks, 2);
    EXPECT_FALSE(m.mouse.fromTouch);

    e = Of(SDL_MOUSEMOTION);
    // SDL gives this mouse id to the mouse events it makes up from touches. The button event above
    // left the field at 0, which is why its fromTouch is false.
    e.motion.which = SDL_TOUCH_MOUSEID;
    e.motion.xrel = -3;
    m = Translated(e);
    EXPECT_EQ(m.type, PlatformEventType::MouseMove);
    EXPECT_EQ(m.mouse.dx, -3);
    EXPECT_TRUE(m.mouse.fromTouch) << "the platform's copy of a finger";

    e = Of(SDL_MOUSEWHEEL);
    // Only the fractional field is set and the whole-number y stays 0, so the result has to come
    // from preciseY. A flipped wheel reports the opposite sign, hence 1.5 in and -1.5 out.
    e.wheel.preciseY = 1.5f;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_FLOAT_EQ(Translated(e).mouse.wheelY, -1.5f);

    for (auto [type, want] : {std::pair{SDL_FINGERDOWN, PlatformEventType::FingerDown},
                              std::pair{SDL_FINGERMOTION, PlatformEventType::FingerMove},
                              std::pair{SDL_FINGERUP, PlatformEventType::FingerUp}}) {
        e = Of(type);
        e.tfinger.fingerId = 7;
        // SDL gives finger positions as fractions of the window, not pixels. They must pass
        // through unscaled, unlike the mouse coordinates above.
        e.tfinger.x = 0.25f;
        e.tfinger.y = 0.75f;
        const PlatformEvent t = Translated(e);
        EXPECT_EQ(t.type, want);
        EXPECT_EQ(t.touch.fingerId, 7);
        EXPECT_FLOAT_EQ(t.touch.x, 0.25f);
        EXPECT_FLOAT_EQ(t.touch.y, 0.75f);
    }
}

TEST(EventPumpTranslate, ControllerAxesReachExactlyOne) {
    SDL_Event e = Of(SDL_CONTROLLERAXISMOTION);
    e.caxis.which = 3;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The raw range is lopsided, so no single divisor passes both ends. Dividing by 32767 turns
    // -32768 into about -1.00003, and dividing by 32768 turns 32767 into about 0.99997; both miss
    // by more than EXPECT_FLOAT_EQ allows.
    for (auto [raw, want] : {std::pair<Sint16, float>{32767, 1.0f}, {-32768, -1.0f}, {0, 0.0f}}) {
        e.caxis.value = raw;
        const PlatformEvent c = Translated(e);
        EXPECT_EQ(c.type, PlatformEventType::ControllerAxis);
        EXPECT_EQ(c.controller.id, 3);
        EXPECT_EQ(c.controller.axis, ControllerAxis::LeftX);
        EXPECT_FLOAT_EQ(c.controller.value, want);
    }
    e = Of(SDL_CONTROLLERBUTTONDOWN);
    e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    EXPECT_EQ(Translated(e).controller.button, ControllerButton::Start);
}

TEST(EventPumpTranslate, WindowAndAppLifecycle) {
    SDL_Event e = Of(SDL_WINDOWEVENT);
    // SDL carries the new width in data1 and the height in data2. The event's windowID stays 0,
    // and the pixel height expected here is simply data2.
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 800;
    e.window.data2 = 480;
    const PlatformEvent r = Translated(e);
    EXPECT_EQ(r.type, PlatformEventType::WindowResized);
    EXPECT_EQ(r.window.width, 800);
    EXPECT_EQ(r.window.pixelHeight, 480);

    const std::pair<Uint8, PlatformEventType> windowCases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, PlatformEventType::WindowFocusLost},
        {SDL_WINDOWEVENT_FOCUS_GAINED, PlatformEventType::WindowFocusGained},
        {SDL_WINDOWEVENT_MINIMIZED, PlatformEventType::WindowHidden},
        {SDL_WINDOWEVENT_RESTORED, PlatformEventType::WindowShown},
        {SDL_WINDOWEVENT_CLOSE, PlatformEventType::WindowCloseRequested},
    };
    for (auto [sdl, want] : windowCases) {
        // Just the sub-event changes between cases; the event type and the old 800 by 480 stay in
        // place.
        e.window.event = sdl;
        EXPECT_EQ(Translated(e).type, want) << PlatformEventTypeName(want);
    }
    const std::pair<Uint32, PlatformEventType> appCases[] = {
        {SDL_APP_WILLENTERBACKGROUND, PlatformEventType::AppWillEnterBackground},
        {SDL_APP_DIDENTERBACKGROUND, PlatformEventType::AppDidEnterBackground},
        {SDL_APP_WILLENTERFOREGROUND, PlatformEventType::AppWillEnterForeground},
        {SDL_APP_DIDENTERFOREGROUND, PlatformEventType::AppDidEnterForeground},
        {SDL_APP_LOWMEMORY, PlatformEventType::AppLowMemory},
        {SDL_APP_TERMINATING, PlatformEventType::AppTerminating},
        {SDL_QUIT, PlatformEventType::Quit},
    };
    for (auto [sdl, want] : appCases) EXPECT_EQ(Translated(Of(sdl)).type, want) << PlatformEventTypeName(want);

    // Translate is called directly here because the helper above expects success. The return value
    // alone is checked: false means the event has no engine counterpart, so the contents of
    // ignored carry no meaning.
    PlatformEvent ignored;
    e.window.event = SDL_WINDOWEVENT_MOVED;
    EXPECT_FALSE(EventPump::Translate(e, ignored));
    EXPECT_FALSE(EventPump::Translate(Of(SDL_CLIPBOARDUPDATE), ignored));
}

}  // namespace
