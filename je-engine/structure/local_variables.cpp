/*
 * Stores named positions and strings in two tables and runs the short text commands that define,
 * overwrite and compare them. Run-wide variables stay in a vector until ResetRun. Scoped ones are
 * records in a fixed array, linked from newest to oldest, and the caller's LvarScope says where
 * the chain starts and how many slots are taken. Putting back an earlier LvarScope therefore drops
 * newer records without touching the array, and the next bind reuses their slots.
 */
#include "je-engine/structure/local_variables.h"

#include "je-engine/base/wildcard.h"

namespace je {
namespace {

// Splits LETTER NAME ";" REST; false without the ';' or a name.
bool Split(std::string_view text, char& letter, std::string_view& name, std::string_view& rest) {
    const std::size_t semi = text.find(';');
    // The first ';' must be at index 2 or later, so a name has at least one character; the last
    // line caps it at 30. For "as;REST" the letter is 'a' and the name "s".
    if (text.size() < 2 || semi == std::string_view::npos || semi < 2) return false;
    letter = text[0];
    name = text.substr(1, semi - 1);
    rest = text.substr(semi + 1);
    return name.size() <= 30;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// The scoped chain is not cleared here: a caller that starts again with a default LvarScope sees
// none of its old records.
void LocalVariables::ResetRun() {
    run_.clear();
    run_strings_ = 0;
}

const LocalVariables::Variable* LocalVariables::FindScoped(std::string_view name,
                                                           const LvarScope& scope) const {
    // Newest records come first, so the latest of several with one name wins. The tests against
    // count and the step limit end the walk even if a link is stale or circular.
    for (int i = scope.head, steps = 0; i >= 0 && i < scope.count && steps < kScopedVariables;
         i = chain_[std::size_t(i)].link, ++steps)
        if (chain_[std::size_t(i)].name == name) return &chain_[std::size_t(i)];
    return nullptr;
}

// The pointer goes into run_ and is invalid after the next push_back, so callers use it before
// adding anything.
LocalVariables::Variable* LocalVariables::FindRun(std::string_view name) {
    for (Variable& v : run_)
        if (v.name == name) return &v;
    return nullptr;
}

bool LocalVariables::lvar_bind_position(std::string_view text, int position, LvarScope& scope) {
    char letter = 0;
    std::string_view name, rest;
    if (!Split(text, letter, name, rest)) return false;
    if (letter == 'a') {
        if (Variable* v = FindRun(name)) {
            // A name keeps its kind: a string variable is not turned into a position.
            if (v->kind != 'n') return false;
            v->value = std::int16_t(position);
            return true;
        }
        if (int(run_.size()) >= kRunVariables) return false;
        run_.push_back({'n', std::string(name), std::int16_t(position), {}, -1});
        return true;
    }
    if (letter == 'b') {
        // Unlike 'a', which moves an existing variable to the new position, 'b' refuses a name
        // already visible in the scope, whatever its kind.
        if (FindScoped(name, scope) || scope.count >= kScopedVariables) return false;
        // The new record links to the old head, so this comes before head moves. With head 1 and
        // count 2, slot 2 gets link 1, then head becomes 2 and count 3.
        chain_[std::size_t(scope.count)] = {
            'n', std::string(name), std::int16_t(position), {}, scope.head};
        scope.head = scope.count++;
        return true;
    }
    return false;
}

bool LocalVariables::StringValue(std::string_view operand, const LvarScope& scope,
                                 std::string& out) const {
    if (!operand.empty() && operand[0] == '"') {
        // At least one character is needed between the quotes; an empty literal fails.
        if (operand.size() < 3 || operand.back() != '"') return false;
        out = operand.substr(1, operand.size() - 2);
        return true;
    }
    if (operand.empty() || !IsLetter(operand[0])) return false;
    const Variable* v = FindScoped(operand, scope);
    // A scoped variable hides a run-wide one even when it is numeric, in which case the lookup
    // fails below. Run-wide names are unique, because FindRun precedes each insertion, so the loop
    // needs no early exit.
    if (!v)
        for (const Variable& r : run_)
            if (r.name == operand) v = &r;
    if (!v || v->kind != 's') return false;
    out = v->text;
    return true;
}

bool LocalVariables::lvar_string_command(std::string_view text, LvarScope& scope) {
    char letter = 0;
    std::string_view name, rest;
    if (text.size() >= 2 && text[0] == 'e') {
        // e X;Y: the name part is the left operand.
        if (!Split(text, letter, name, rest)) return false;
        std::string x, y;
        // The right operand is the pattern. Either side may be a quoted literal or a variable
        // name, and an operand without a string value makes the command false.
        return StringValue(name, scope, x) && StringValue(rest, scope, y) && WildcardMatches(x, y);
    }
    if (!Split(text, letter, name, rest)) return false;
    if (rest.size() < 3 || rest.front() != '"' || rest.back() != '"') return false;
    const std::string value(rest.substr(1, rest.size() - 2));
    if (value.size() > kVariableValueMax) return false;
    switch (letter) {
        case 'a':
        case 'c': {
            if (Variable* v = FindRun(name)) {
                if (v->kind != 's') return false;
                // Only 'c' replaces the text; 'a' on an existing string succeeds and keeps the old
                // value.
                if (letter == 'c') v->text = value;
                return true;
            }
            if (int(run_.size()) >= kRunVariables || run_strings_ >= kRunStringSlots) return false;
            run_.push_back({'s', std::string(name), 0, value, -1});
            ++run_strings_;
            return true;
        }
        case 'b':
        case 'd': {
            // A scoped record is never changed in place: an overwrite adds a newer
            // record, so that backtracking past it brings the older value back.
            const Variable* v = FindScoped(name, scope);
            if (v && v->kind != 's') return false;
            if (v && letter == 'b') return true;
            // Each overwrite by 'd' uses up a variable slot and a string slot, so repeated
            // overwrites of one name can fill the chain.
            if (scope.count >= kScopedVariables || scope.strings >= kScopedStringSlots)
                return false;
            chain_[std::size_t(scope.count)] = {'s', std::string(name), 0, value, scope.head};
            scope.head = scope.count++;
            ++scope.strings;
            return true;
        }
        default:
            return false;
    }
}

int LocalVariables::NumericValue(std::string_view name, const LvarScope& scope) const {
    // A scoped string of this name gives -1 and hides a run-wide position of the same name.
    if (const Variable* v = FindScoped(name, scope)) return v->kind == 'n' ? v->value : -1;
    for (const Variable& r : run_)
        if (r.name == name) return r.kind == 'n' ? r.value : -1;
    return -1;
}

}  // namespace je
