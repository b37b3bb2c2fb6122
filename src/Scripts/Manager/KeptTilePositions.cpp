#include "src/Scripts/Manager/KeptTilePositions.h"

#include "engine/reflect/Json.h"

#include <algorithm>

namespace {

// A placement as a JSON string, escaped as the map JSON's writer escapes it.
void AppendQuoted(std::string& out, const std::string& text) {
    out += Engine::Json(text).dump();
}

} // namespace

void KeptTilePositions::Add(const Engine::Guid& id, std::string placement) {
    std::string& member = members_[id];
    memberBytes_ -= member.size();
    if (member.empty()) {
        AppendQuoted(member, id.ToString());
        member += ":[";
    } else {
        member.back() = ','; // the closing "]" makes way for one more placement
    }
    AppendQuoted(member, placement);
    member += ']';
    memberBytes_ += member.size();
    positions_[id].push_back(std::move(placement));
}

bool KeptTilePositions::Remove(const Engine::Guid& id, std::string_view placement) {
    const auto entry = positions_.find(id);
    if (entry == positions_.end()) return false;
    std::vector<std::string>& list = entry->second;
    const auto found = std::find(list.begin(), list.end(), placement);
    if (found == list.end()) return false;
    list.erase(found);
    if (list.empty()) positions_.erase(entry);
    Rewrite(id);
    return true;
}

void KeptTilePositions::Clear() {
    positions_.clear();
    members_.clear();
    memberBytes_ = 0;
}

void KeptTilePositions::Replace(HexMapStrings::TilePositions positions) {
    Clear();
    positions_ = std::move(positions);
    for (const auto& [id, placements] : positions_) Rewrite(id);
}

void KeptTilePositions::Rewrite(const Engine::Guid& id) {
    if (auto old = members_.find(id); old != members_.end()) {
        memberBytes_ -= old->second.size();
        members_.erase(old);
    }
    const auto entry = positions_.find(id);
    if (entry == positions_.end()) return;
    std::string member;
    AppendQuoted(member, id.ToString());
    member += ":[";
    for (const std::string& placement : entry->second) {
        if (member.back() != '[') member += ',';
        AppendQuoted(member, placement);
    }
    member += ']';
    memberBytes_ += member.size();
    members_.emplace(id, std::move(member));
}

std::string KeptTilePositions::Json() const {
    std::string out;
    out.reserve(memberBytes_ + members_.size() + 2);
    out += '{';
    for (const auto& [id, member] : members_) {
        if (out.size() > 1) out += ',';
        out += member;
    }
    out += '}';
    return out;
}
