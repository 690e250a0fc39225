/*
 * Builds one row of three buttons per input action when the component is created, then keeps their
 * labels in step with the bindings. A press goes through ListenFor to the KeyRebinder, which does
 * the listening; the panel only remembers which slot it asked for. OnFrame notices when the
 * rebinder has stopped and redraws the labels, so no callback from it is needed.
 */
#include "menus/ControlsPanel.hpp"

#include <cctype>

#include "menus/KeyRebinder.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/TemplateLibrary.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace rr {
namespace {

using Slot = InputBindings::Slot;
// This array, the two name arrays below and Row::labels share one index, so a change of order or
// length must be made in all of them and in the loops that count to 3.
constexpr Slot kSlots[] = {Slot::Key, Slot::AltKey, Slot::Pad};
// The template's children, in the order of kSlots.
constexpr const char* kSlotParts[] = {"KeyButton", "AltKeyButton", "PadButton"};
constexpr const char* kSlotLabels[] = {"KeyLabel", "AltKeyLabel", "PadLabel"};

// The label as the screen shows it: the key's name in capitals, "-" for an empty slot.
std::string Shown(InputAction action, Slot slot) {
    std::string text = InputBindings::Label(action, slot);
    if (text.empty()) return "-";
    // The cast to unsigned char matters because toupper is undefined for negative values, which a
    // plain char can hold for bytes outside ASCII.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void ControlsPanel::OnCreated() {
    Instance = this;
    Operations::Bind("ControlsPanel.OpenPanel", this, &ControlsPanel::OpenPanel);
    Operations::Bind("ControlsPanel.ClosePanel", this, &ControlsPanel::ClosePanel);
    Operations::Bind("ControlsPanel.RestoreDefaults", this, &ControlsPanel::RestoreDefaults);
    Operations::Bind("ControlsPanel.ListenFor", this, &ControlsPanel::ListenFor);
    BuildRows();
}

void ControlsPanel::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void ControlsPanel::OpenPanel() {
    // The rebinder is pointed at this panel's message line before each use, so its outcome appears
    // here.
    if (KeyRebinder* rebinder = KeyRebinder::Instance) rebinder->message = ControlsMessageText;
    if (Text* message = ControlsMessageText.Get()) message->text = "";
    RefreshLabels();
    Obj().SetActive(true);
}

void ControlsPanel::ClosePanel() {
    // Leaving while it listens gives up, as Escape does.
    if (KeyRebinder* rebinder = KeyRebinder::Instance) rebinder->StopListening();
    listeningFor_.clear();
    Obj().SetActive(false);
}

void ControlsPanel::RestoreDefaults() {
    if (KeyRebinder* rebinder = KeyRebinder::Instance) {
        rebinder->message = ControlsMessageText;
        rebinder->RestoreDefaults();
    }
    RefreshLabels();
}

void ControlsPanel::ListenFor(std::string action, std::string slot) {
    KeyRebinder* rebinder = KeyRebinder::Instance;
    if (!rebinder) {
        Log::Error("ControlsPanel: there is no KeyRebinder to listen for a key");
        return;
    }
    rebinder->message = ControlsMessageText;
    rebinder->Listen(action, slot);
    // Listen may end without listening, so the slot is remembered only if the rebinder really
    // started. The text, such as "throttle key", must be built exactly as RefreshLabels builds it,
    // or the slot would not show as listening.
    listeningFor_ = rebinder->Listening() ? action + " " + slot : "";
    RefreshLabels();
}

void ControlsPanel::OnFrame() {
    const KeyRebinder* rebinder = KeyRebinder::Instance;
    // Listening can end outside this panel's own calls, or the rebinder can go away; forgetting
    // the slot lets its label return from "..." to the binding.
    if (!listeningFor_.empty() && !(rebinder && rebinder->Listening())) listeningFor_.clear();
    RefreshLabels();
}

void ControlsPanel::BuildRows() {
    if (!ControlsContent) {
        Log::Error("ControlsPanel: no ControlsContent to put the rows in");
        return;
    }
    // MakeRow dereferences the template without a check, so a missing one has to stop the build
    // here.
    if (!TemplateLibrary::Find(kRowTemplate)) {
        Log::Error(std::string("ControlsPanel: the game has no row template \"") + kRowTemplate + "\"");
        return;
    }
    const size_t count = static_cast<size_t>(InputAction::Count);
    for (size_t i = 0; i < count; ++i) MakeRow(static_cast<InputAction>(i), i);
    // The content is made as tall as all its rows together: 10 rows would need 580.
    if (auto* content = ControlsContent->GetComponent<RectTransform>()) content->sizeDelta.y = kRowHeight * float(count);
    RefreshLabels();
}

void ControlsPanel::MakeRow(InputAction action, size_t index) {
    SceneObject& row = GetWorld().Instantiate(*TemplateLibrary::Find(kRowTemplate), ControlsContent.Get());
    const std::string name = InputBindings::ActionName(action);
    row.SetName(name + "Row");
    // Places the row's anchor point half a row into its band, downwards: row 0 at -29, row 1 at
    // -87.
    if (auto* rect = row.GetComponent<RectTransform>()) rect->anchoredPosition.y = -kRowHeight * (float(index) + 0.5f);
    if (SceneObject* title = row.FindInDescendants("ActionLabel"))
        if (auto* text = title->GetComponent<Text>()) text->text = InputBindings::ActionTitle(action);
    Row entry{action, {}};
    for (size_t s = 0; s < 3; ++s) {
        SceneObject* part = row.FindInDescendants(kSlotParts[s]);
        auto* button = part ? part->GetComponent<Button>() : nullptr;
        SceneObject* label = part ? part->FindInDescendants("Label") : nullptr;
        // An incomplete slot is logged and left out, but the row stays usable. Its label reference
        // remains empty, which RefreshLabels skips.
        if (!button || !label) {
            Log::Error(std::string("ControlsPanel: the row template lacks its ") + kSlotParts[s] + " with a Label");
            continue;
        }
        part->SetName(name + kSlotParts[s]);
        label->SetName(name + kSlotLabels[s]);
        entry.labels[s] = Weak<Text>(label->GetComponent<Text>());
        const std::string slot = InputBindings::SlotName(kSlots[s]);
        // The listener holds a weak reference and its own copies of the names, so a press after
        // the panel has gone does nothing.
        Weak<ControlsPanel> self(this);
        button->AddListener([self, name, slot] {
            if (ControlsPanel* live = self.Get()) live->ListenFor(name, slot);
        });
        button->DescribeCall("ControlsPanel.ListenFor");
    }
    rows_.push_back(entry);
}

void ControlsPanel::RefreshLabels() {
    for (const Row& row : rows_) {
        for (size_t s = 0; s < 3; ++s) {
            Text* label = row.labels[s].Get();
            if (!label) continue;
            // At most one label can match, since listeningFor_ names a single action and slot;
            // when it is empty nothing matches, because the built text has at least the space in
            // it.
            const bool listening =
                listeningFor_ == std::string(InputBindings::ActionName(row.action)) + " " + InputBindings::SlotName(kSlots[s]);
            label->text = listening ? kListeningLabel : Shown(row.action, kSlots[s]);
        }
    }
}

}  // namespace rr
