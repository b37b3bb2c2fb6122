/*
 * Keeps a finished piece of map JSON per design beside the placement lists, both plain and escaped
 * for use inside a string, so that a save only joins pieces. Add extends a piece at its end, while
 * Remove and Replace have Rewrite build it from the changed list. The byte sums must follow the
 * pieces, so a piece is uncounted before it changes and counted afterwards.
 */
#include "src/Scripts/Manager/KeptTilePositions.h"

#include "engine/reflect/Json.h"

#include <algorithm>

namespace {

// A text as a JSON string, escaped as the map JSON's writer escapes it.
std::string Quoted(const std::string& text) {
    return Engine::Json(text).dump();
}

} // namespace

void KeptTilePositions::Member::Append(std::string_view piece) {
    json += piece;
    const std::string quoted = Quoted(std::string(piece));
    // Drops the outer quotes of the escaped piece: "a" with its quotes, 3 bytes, adds the 5 bytes
    // \"a\". Escaping goes character by character, so pieces escaped apart join into the escaped
    // whole.
    literal.append(quoted, 1, quoted.size() - 2);
}

void KeptTilePositions::Add(const Engine::Guid& id, std::string placement) {
    Member& member = members_[id];
    Uncount(member);
    if (member.json.empty()) {
        member.Append(Quoted(id.ToString()));
        member.Append(":[");
    } else {
        // The closing "]" makes way for one more placement.
        member.json.back() = ',';
        // Neither bracket nor comma is escaped, so one byte is swapped here as well. The comma
        // needs a placement before it, so a list given to Replace must not be empty.
        member.literal.back() = ',';
    }
    member.Append(Quoted(placement));
    member.Append("]");
    Count(member);
    // Moved last, because the text above still reads it.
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
    // Runs after the list has changed, as it reads that list. The id is still used here, so it
    // must not refer to the key of the erased entry.
    Rewrite(id);
    return true;
}

void KeptTilePositions::Clear() {
    positions_.clear();
    members_.clear();
    jsonBytes_ = 0;
    literalBytes_ = 0;
}

void KeptTilePositions::Replace(HexMapStrings::TilePositions positions) {
    Clear();
    positions_ = std::move(positions);
    for (const auto& [id, placements] : positions_)
        Rewrite(id);
}

void KeptTilePositions::Rewrite(const Engine::Guid& id) {
    if (auto old = members_.find(id); old != members_.end()) {
        Uncount(old->second);
        members_.erase(old);
    }
    const auto entry = positions_.find(id);
    // A design without placements is left with no member at all.
    if (entry == positions_.end()) return;
    Member member;
    member.Append(Quoted(id.ToString()));
    member.Append(":[");
    for (const std::string& placement : entry->second) {
        // Only the opening text ends in "["; a placement ends in its quote.
        if (member.json.back() != '[') member.Append(",");
        member.Append(Quoted(placement));
    }
    member.Append("]");
    Count(member);
    members_.emplace(id, std::move(member));
}

void KeptTilePositions::Count(const Member& member) {
    jsonBytes_ += member.json.size();
    literalBytes_ += member.literal.size();
}

void KeptTilePositions::Uncount(const Member& member) {
    jsonBytes_ -= member.json.size();
    literalBytes_ -= member.literal.size();
}

std::string KeptTilePositions::Join(std::string Member::*part, size_t bytes, std::string_view open,
                                    std::string_view close) const {
    std::string out;
    // Allows one comma per member, one more than needed: members of 50 and 60 bytes in "{" and "}"
    // reserve 114 and fill 113.
    out.reserve(open.size() + bytes + members_.size() + close.size());
    out += open;
    bool first = true;
    for (const auto& [id, member] : members_) {
        if (!first) out += ',';
        out += member.*part;
        first = false;
    }
    out += close;
    return out;
}

std::string KeptTilePositions::Json() const {
    return Join(&Member::json, jsonBytes_, "{", "}");
}

std::string KeptTilePositions::Literal() const {
    return Join(&Member::literal, literalBytes_, "\"{", "}\"");
}
