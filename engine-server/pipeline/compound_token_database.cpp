/*
 * Keeps part lists in a map keyed by token serial, so tokens with the same serial share one list,
 * which stays until Erase.
 */
#include "engine-server/pipeline/compound_token_database.h"

void CompoundTokenDatabase::SetParts(Token token, const std::vector<Token>& parts) {
    parts_.emplace(SerialOf(token), parts);
}

void CompoundTokenDatabase::AddPart(Token token, Token part) {
    parts_[SerialOf(token)].push_back(part);
}

bool CompoundTokenDatabase::GetParts(Token token, std::vector<Token>* parts) const {
    auto it = parts_.find(SerialOf(token));
    // On a miss the caller's vector keeps its old content.
    if (it == parts_.end()) return false;
    *parts = it->second;
    return true;
}

void CompoundTokenDatabase::Erase(Token token) { parts_.erase(SerialOf(token)); }
