#include "framework/token_kind_registry.h"

#include <mutex>
#include <stdexcept>

namespace {

TokenKindRegistry* theRegistry = nullptr;
std::int32_t userCount = 0;
// Created with the first user rather than statically, so it exists whatever
// the order of static construction across modules.
std::recursive_mutex* registrationLock = nullptr;

}  // namespace

void TokenKindRegistry::AddUser() {
    if (++userCount == 1) {
        registrationLock = new std::recursive_mutex;
        Create();
    }
}

void TokenKindRegistry::RemoveUser() {
    if (--userCount == 0) {
        delete registrationLock;
        registrationLock = nullptr;
        if (theRegistry != nullptr) {
            Clear();
            delete theRegistry;
            theRegistry = nullptr;
        }
    }
}

void TokenKindRegistry::Create() {
    if (theRegistry != nullptr) return;
    theRegistry = new TokenKindRegistry;
    RegisterKind("Bad", 0);
    RegisterKind("EOF", 1);
}

std::int32_t TokenKindRegistry::RegisterKind(const std::string& name, std::int32_t number) {
    if (registrationLock == nullptr)
        throw std::logic_error("token kinds used without a registry user");
    std::lock_guard<std::recursive_mutex> hold(*registrationLock);
    if (const std::int32_t known = FindKind(name); known != 0) return known;
    if (number == 0) number = FirstFreeKind();
    // emplace keeps an existing entry, so a number already held by another
    // name stays with that name in the map by number.
    theRegistry->byNumber_.emplace(number, name);
    theRegistry->byName_.emplace(name, number);
    return number;
}

std::int32_t TokenKindRegistry::FindKind(const std::string& name) {
    if (theRegistry == nullptr) return 0;
    const auto found = theRegistry->byName_.find(name);
    return found == theRegistry->byName_.end() ? 0 : found->second;
}

std::int32_t TokenKindRegistry::FirstFreeKind() {
    if (theRegistry == nullptr) return 0;
    for (std::int32_t number = 0; number <= 255; ++number) {
        if (!theRegistry->byNumber_.contains(number)) return number;
    }
    return 0;
}

void TokenKindRegistry::Clear() {
    if (theRegistry == nullptr) return;
    theRegistry->byNumber_.clear();
    theRegistry->byName_.clear();
}
