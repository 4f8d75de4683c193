/*
 * Checks the rules for key and button assignments, from a single remap to the text kept in the
 * store. RemapKey and RemapButton change a KeyMap under the rule that no action ends up unbound
 * and no key serves two actions. Encode and Decode turn one device's half of the map into text and
 * back, and MoreSettings saves, loads and resets each half under its own key. A stored table that
 * breaks the rules is replaced by the defaults.
 */
#include "game/state/GameSaver.h"
#include "game/state/KeyTables.h"
#include "game/state/MoreSettings.h"

#include "tests/engine/services/TestSupport.h"
#include "tests/game/state/GameStateFixture.h"

#include <random>

namespace {

using eng::Action;
using eng::ControllerButton;
using eng::Key;
using eng::KeyMap;
using Outcome = keytables::Remap::Outcome;
using KeyTablesTest = GameStateTest;

// Every table the rules can make is one the store reads back as it was.
void ExpectSound(const KeyMap& map) {
    for (InputDevice d : {InputDevice::Keyboard, InputDevice::Gamepad}) {
        // The round trip starts from a default map, not a copy of the tested one, so a remapped
        // action that Encode left out would come back as its default and fail the comparison.
        KeyMap back = KeyMap::Defaults();
        std::string why;
        EXPECT_TRUE(keytables::Decode(keytables::Encode(map, d), d, back, why)) << why << "\n" << keytables::Encode(map, d);
        EXPECT_TRUE(keytables::SameTable(back, map, d)) << keytables::Encode(map, d);
    }
}

TEST_F(KeyTablesTest, EachDevicesTableIsStoredApartAndKeptByANewGame) {
    KeyMap map = KeyMap::Defaults();
    map.Keys(Action::Gas) = {Key::I};
    map.Keys(Action::Back) = {Key::P, Key::Escape, Key::AcBack};
    map.Buttons(Action::TiltLeft) = {ControllerButton::LeftShoulder};
    MoreSettings::SetKeys(map, InputDevice::Keyboard);
    // A backward search from position 0 can only match at the start, so a result of 0 means the
    // text begins with this prefix.
    EXPECT_EQ(prefs.GetText("mKeyboardKeys").rfind("Gas=I;Brake=S,Down;", 0), 0u) << prefs.GetText("mKeyboardKeys");
    EXPECT_FALSE(prefs.HasText("mGamepadButtons")) << "only the keyboard's table was changed";
    // The map passed in had a button for TiltLeft, but only the keyboard half was saved, so a
    // fresh read must not show it.
    EXPECT_TRUE(MoreSettings::Keys().Buttons(Action::TiltLeft).empty());

    MoreSettings::SetKeys(map, InputDevice::Gamepad);
    GameSaver::NewGame();
    const KeyMap read = MoreSettings::Keys();
    EXPECT_EQ(read.keys, map.keys);
    EXPECT_EQ(read.buttons, map.buttons);

    // Resetting the keyboard must touch neither the gamepad's stored text nor its result.
    MoreSettings::ResetKeys(InputDevice::Keyboard);
    EXPECT_EQ(MoreSettings::Keys().keys, KeyMap::Defaults().keys);
    EXPECT_EQ(MoreSettings::Keys().buttons, map.buttons) << "the gamepad's table is its own";
}

TEST_F(KeyTablesTest, StoredTablesThatCannotBeUsedGiveTheDefaultsAndSaySoOnce) {
    struct Case {
        const char* keyboard;
        const char* gamepad;
    };
    // Each row is bad for both devices, because the two tables are judged separately. One bad
    // entry discards that device's whole table: in Camera=S, Brake is not listed and so keeps its
    // default S, and the key would serve two actions.
    const Case bad[] = {
        {"garbage", "nonsense"},
        {"Gas=Nope", "Gas=Z"},                   // unknown names
        {"Warp=W", "Warp=A"},                    // unknown action
        {"Gas=W;Gas=S", "Gas=A;Gas=B"},          // an action twice
        {"Gas=W;Brake=W", "Gas=A;Brake=A"},      // a key on two actions
        {"Gas=W,W", "Gas=A,A"},
        {"Camera=S", "Camera=DpadUp"},           // taken from an action left at its default
        {"Gas=", "Handbrake="},                  // an action left unbound
        {"Gas=Escape", "Gas=Start"},             // a kept key given away
        {"Gas=F11", "Gas=Guide"},                // the window's own
        {"Gas=LeftCtrl", "Gas"},
        {"Gas=Ключ", "=;=;="},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.keyboard);
        prefs.SetText("mKeyboardKeys", c.keyboard);
        prefs.SetText("mGamepadButtons", c.gamepad);
        test::LogCapture log;
        const KeyMap read = MoreSettings::Keys();
        EXPECT_EQ(read.keys, KeyMap::Defaults().keys);
        EXPECT_EQ(read.buttons, KeyMap::Defaults().buttons);
        // Two messages are expected, one for each device's table. Reading the same bad text again
        // must add none, since the keys may be read many times.
        EXPECT_EQ(log.others.size(), 2u);
        MoreSettings::Keys();
        EXPECT_EQ(log.others.size(), 2u) << "said once";
    }
    // Sound ones: an action left out keeps its default, Back keeps Esc, spaces do no harm.
    prefs.SetText("mKeyboardKeys", " Camera = V ; Back=P ;");
    prefs.SetText("mGamepadButtons", "TiltLeft=LeftShoulder;Back=");
    const KeyMap read = MoreSettings::Keys();
    EXPECT_EQ(read.Keys(Action::Camera), std::vector<Key>{Key::V});
    // The text names only P, yet Esc and AcBack are added behind it, so the player can still go
    // back whatever was stored. For the same reason an empty Back is accepted for the gamepad and
    // gives Start, while an empty Gas is refused.
    EXPECT_EQ(read.Keys(Action::Back), (std::vector<Key>{Key::P, Key::Escape, Key::AcBack}));
    EXPECT_EQ(read.Keys(Action::Gas), KeyMap::Defaults().Keys(Action::Gas));
    EXPECT_EQ(read.Buttons(Action::Back), std::vector<ControllerButton>{ControllerButton::Start});
    EXPECT_EQ(read.Buttons(Action::TiltLeft), std::vector<ControllerButton>{ControllerButton::LeftShoulder});
}

TEST(KeyTables, ARemapMovesSwapsOrRefusesButNeverLeavesAnActionUnbound) {
    struct Case {
        Action action;
        Key key;
        ControllerButton button;  // Other: a key case
        Outcome outcome;
        Action other;
        std::string otherGot;
    };
    using A = Action;
    using B = ControllerButton;
    const B kKey = B::Other;
    // When the wanted key belongs to another action, the outcome depends on what each side has
    // left. Gas takes S from Brake, which still has Down: Moved. Camera takes L, the only key of
    // Light, which gets C in return: Swapped. TiltLeft has no button to hand over for Y, so
    // nothing changes: OnlyOne.
    const Case cases[] = {
        {A::Gas, Key::G, kKey, Outcome::Set, A::Gas, ""},
        {A::Gas, Key::Up, kKey, Outcome::Set, A::Gas, ""},        // W goes, Up stays
        {A::Gas, Key::S, kKey, Outcome::Moved, A::Brake, ""},     // Brake keeps Down
        {A::Camera, Key::L, kKey, Outcome::Swapped, A::Light, "C"},
        {A::Back, Key::C, kKey, Outcome::OnlyOne, A::Camera, ""}, // Back has only kept keys to give
        {A::Back, Key::P, kKey, Outcome::Set, A::Back, ""},
        {A::Map, Key::M, kKey, Outcome::Unchanged, A::Map, ""},
        {A::Gas, Key::Escape, kKey, Outcome::Kept, A::Gas, ""},
        {A::Gas, Key::AcBack, kKey, Outcome::Kept, A::Gas, ""},
        {A::Camera, Key::LeftCtrl, kKey, Outcome::Kept, A::Gas, ""},
        {A::Camera, Key::F11, kKey, Outcome::Kept, A::Gas, ""},
        {A::Handbrake, Key::Unknown, B::Y, Outcome::Swapped, A::Camera, "A"},
        {A::TiltLeft, Key::Unknown, B::Y, Outcome::OnlyOne, A::Camera, ""},  // tilting has no button to give
        {A::TiltLeft, Key::Unknown, B::RightShoulder, Outcome::Set, A::Gas, ""},
        {A::Back, Key::Unknown, B::B, Outcome::Unchanged, A::Gas, ""},
        {A::Back, Key::Unknown, B::X, Outcome::Swapped, A::Light, "B"},  // Start stays
        {A::Gas, Key::Unknown, B::Start, Outcome::Kept, A::Gas, ""},
        {A::Gas, Key::Unknown, B::Guide, Outcome::Kept, A::Gas, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(eng::ActionName(c.action)) + " <- " +
                     (c.button == kKey ? eng::KeyName(c.key) : keytables::ButtonName(c.button)));
        KeyMap map = KeyMap::Defaults();
        const keytables::Remap r =
            c.button == kKey ? keytables::RemapKey(map, c.action, c.key) : keytables::RemapButton(map, c.action, c.button);
        EXPECT_EQ(r.outcome, c.outcome);
        // The other action means something only when a second action is involved; the remaining
        // rows hold a filler there that is not compared.
        if (c.outcome == Outcome::Moved || c.outcome == Outcome::Swapped || c.outcome == Outcome::OnlyOne) {
            EXPECT_EQ(r.other, c.other);
        }
        EXPECT_EQ(r.otherGot, c.otherGot);
        const KeyMap d = KeyMap::Defaults();
        // A remap that reports no change must leave both halves of the map exactly as they were.
        // An accepted one puts the new key first in the action's list, ahead of any it keeps.
        if (!r.changed()) {
            EXPECT_EQ(map.keys, d.keys);
            EXPECT_EQ(map.buttons, d.buttons);
        } else if (c.button == kKey) {
            EXPECT_EQ(map.Keys(c.action).front(), c.key);
        } else {
            EXPECT_EQ(map.Buttons(c.action).front(), c.button);
        }
        ExpectSound(map);
    }
    // Here one map goes through three remaps in a row, where the loop above began each case from
    // the defaults. The full lists are compared, which also shows that Back keeps its fixed keys
    // behind P.
    KeyMap map = KeyMap::Defaults();
    keytables::RemapKey(map, A::Gas, Key::S);
    EXPECT_EQ(map.Keys(A::Brake), std::vector<Key>{Key::Down});
    keytables::RemapKey(map, A::Camera, Key::L);
    EXPECT_EQ(map.Keys(A::Light), std::vector<Key>{Key::C});
    keytables::RemapKey(map, A::Back, Key::P);
    EXPECT_EQ(map.Keys(A::Back), (std::vector<Key>{Key::P, Key::Escape, Key::AcBack}));
}

TEST(KeyTables, AnyRunOfRemapsLeavesASoundTable) {
    // The fixed seed gives the same sequence of draws on each run, so a failing remap number can
    // be reproduced.
    std::mt19937 random(7);
    // The pool is small so that actions often compete for the same key, and it holds Escape so
    // that refusals are mixed in; the buttons hold Start for that reason.
    const Key keys[] = {Key::W, Key::S, Key::A, Key::D, Key::Up, Key::Left, Key::Space, Key::C, Key::L,
                        Key::M, Key::P, Key::G, Key::Escape, Key::Q, Key::E, Key::LeftShift};
    const ControllerButton buttons[] = {ControllerButton::A, ControllerButton::B, ControllerButton::X, ControllerButton::Y,
                                        ControllerButton::Start, ControllerButton::LeftShoulder, ControllerButton::DpadUp,
                                        ControllerButton::DpadLeft, ControllerButton::Back};
    // The map is not reset between remaps. Each step starts from the table the previous one left,
    // which reaches combinations a single remap of the defaults cannot.
    KeyMap map = KeyMap::Defaults();
    for (int i = 0; i < 400; ++i) {
        const Action a = keytables::kActions[random() % keytables::kActions.size()];
        if (random() % 2)
            keytables::RemapKey(map, a, keys[random() % std::size(keys)]);
        else
            keytables::RemapButton(map, a, buttons[random() % std::size(buttons)]);
        ExpectSound(map);
        // The checks in ExpectSound do not stop the test, so this ends it at the first bad table
        // and names the remap that made it.
        if (HasFailure()) FAIL() << "after remap #" << i;
    }
}

}  // namespace
