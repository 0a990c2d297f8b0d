/*
 * Builds the button lists of both editor bars from one command table. Each bar's resource holds
 * every command of that table in the same order, with zeros as separators at places of its own; a
 * second list per bar tells which commands show by default. The resource is what a caller loads
 * into the bar, and EditorToolbar then compares the bar's full button set with its default list to
 * reset the layout or to label a button.
 */
#include "framework/controls/translation_toolbars.h"

#include <algorithm>

#include "framework/command_prompts.h"

namespace controls {

namespace {

// The 68 commands in resource order, with whether each bar shows them by
// default (General, Translation).
struct EditorCommand {
    // A command with both flags false, such as 5011, starts hidden on both bars but still belongs
    // to each bar's full set.
    int command;
    bool general;
    bool translation;
};

// The order here is the button order of both bars, so moving a row also moves the separator that
// follows its command.
constexpr EditorCommand kEditorCommands[] = {
    {57600, true, false},  {57601, true, false},  {57603, true, false},  {57607, true, false},
    {57609, true, false},  {57635, true, false},  {57634, true, false},  {57637, true, false},
    {6001, true, false},   {6002, true, false},   {6003, true, false},   {6004, true, false},
    {6005, true, false},   {6006, true, false},   {35001, true, false},  {35002, true, false},
    {35005, true, false},  {35004, true, false},  {31001, true, false},  {31002, true, false},
    {31003, true, false},  {31004, true, false},  {30501, true, false},  {33303, true, false},
    {5010, true, false},   {5011, false, false},  {5012, false, false},  {5014, false, false},
    {5013, false, false},  {5016, false, false},  {30502, false, true},  {30504, false, true},
    {30505, false, true},  {30503, false, true},  {30506, false, true},  {30510, false, true},
    {30511, false, true},  {30100, false, true},  {30101, false, true},  {30108, false, true},
    {30102, false, false}, {30103, false, false}, {30104, false, false}, {30105, false, false},
    {30106, false, false}, {30107, false, false}, {30109, false, false}, {30110, false, false},
    {30111, false, false}, {30112, false, false}, {30113, false, false}, {30114, false, false},
    {5006, false, true},   {5005, false, true},   {5007, false, true},   {5009, false, true},
    {30001, false, true},  {30002, false, true},  {30003, false, false}, {33001, false, true},
    {30301, false, true},  {5008, false, true},   {30401, false, true},  {30701, false, true},
    {33101, false, true},  {33201, false, true},  {30508, false, true},  {30509, false, true},
};

// A 0 is added after each command named in separatorsAfter: with 57609 named, the list runs 57607,
// 57609, 0, 57635. A number missing from the table adds no separator. The seven named for the
// General bar make 68 + 7 = 75 entries.
ToolbarResource MakeResource(int id, std::initializer_list<int> separatorsAfter) {
    ToolbarResource resource{id, {}};
    for (const auto& entry : kEditorCommands) {
        resource.commands.push_back(entry.command);
        if (std::find(separatorsAfter.begin(), separatorsAfter.end(), entry.command) !=
            separatorsAfter.end())
            resource.commands.push_back(0);
    }
    return resource;
}

// Hidden commands are listed too, with shown false. ResetButtons relies on this: it drops a
// command listed as hidden but keeps one that is not listed at all.
std::vector<DefaultButton> MakeTable(bool general) {
    std::vector<DefaultButton> table;
    for (const auto& entry : kEditorCommands)
        table.push_back({entry.command, general ? entry.general : entry.translation});
    return table;
}

const std::vector<DefaultButton>& GeneralTable() {
    // Static because the toolbars keep a bare pointer into this vector; it has to outlive them and
    // must not be changed after it is built.
    static const auto table = MakeTable(true);
    return table;
}

const std::vector<DefaultButton>& TranslationTable() {
    static const auto table = MakeTable(false);
    return table;
}

}  // namespace

const ToolbarResource& GeneralToolbarResource() {
    static const ToolbarResource resource =
        MakeResource(kGeneralToolbarResource, {57609, 57637, 6004, 6006, 35004, 31004, 33303});
    return resource;
}

const ToolbarResource& TranslationToolbarResource() {
    static const ToolbarResource resource =
        MakeResource(kTranslationToolbarResource,
                     {30503, 30506, 30511, 30114, 5007, 5009, 30003, 30301, 30701, 33201});
    return resource;
}

// The table is borrowed, not copied, so the caller must keep it alive and in place as long as the
// toolbar.
EditorToolbar::EditorToolbar(const DefaultButton* table, std::size_t size, QWidget* parent)
    : CustomizableToolbar(parent), table_(table), size_(size) {}

void EditorToolbar::ResetButtons() {
    std::vector<int> layout;
    for (int command : FullButtonSet()) {
        const auto* end = table_ + size_;
        const auto* entry = std::find_if(
            table_, end, [command](const DefaultButton& b) { return b.command == command; });
        // The order of the tests matters: entry may be read only once it is known not to be end.
        // Separators stay even when the button before them is hidden: on the Translation bar 30003
        // goes, yet its separator remains between 30002 and 33001.
        if (command == 0 || entry == end || entry->shown) layout.push_back(command);
    }
    SetLayout(layout);
}

// The index counts the full set, separators and hidden buttons included, not the visible layout.
// In the General resource index 4 is 57609 and index 5 the separator after it, which has no text.
// Commands outside the table and indexes out of range give an empty text as well.
std::u16string EditorToolbar::ButtonText(int index) const {
    const auto& full = FullButtonSet();
    if (index < 0 || static_cast<std::size_t>(index) >= full.size()) return {};
    const int command = full[static_cast<std::size_t>(index)];
    const auto* end = table_ + size_;
    if (command == 0 || std::none_of(table_, end, [command](const DefaultButton& b) {
            return b.command == command;
        }))
        return {};
    return GetCommandToolTip(command);
}

// Both calls return the same vector, built on first use, so pointer and size belong together
// whenever the first bar is created.
GeneralToolbar::GeneralToolbar(QWidget* parent)
    : EditorToolbar(GeneralTable().data(), GeneralTable().size(), parent) {}

TranslationToolbar::TranslationToolbar(QWidget* parent)
    : EditorToolbar(TranslationTable().data(), TranslationTable().size(), parent) {}

}  // namespace controls
