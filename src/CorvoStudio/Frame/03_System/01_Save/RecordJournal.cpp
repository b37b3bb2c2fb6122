/*
 * Works out what changed between two JSON trees, writes it as a checksummed line of text, and
 * reads such lines back to replay them. On the way out the result of Diff goes into EntryLine; on
 * the way in Parse checks each line and its number, and Apply carries out one entry on a tree.
 * Entries must be applied in order, starting from the state the first was taken from, because each
 * builds on the one before. Nothing here touches a file or keeps state: the caller brings the
 * text, the numbers and the tree.
 */
#include "src/CorvoStudio/Frame/03_System/01_Save/RecordJournal.h"

#include <algorithm>
#include <cstdio>

namespace CorvoStudio::Frame::_03_System::RecordJournal {

namespace {

using Engine::Json;

// Strings shorter than this are set whole: a splice would be no smaller.
constexpr std::size_t kSpliceFromBytes = 128;
// How far into a changed stretch a second splice is looked for (one element taken out in the
// middle of a list while others are added at its end).
constexpr std::size_t kProbeBytes = 48;

// A slash inside a key would otherwise read as a step down: "a/b~c" becomes "a~1b~0c". TokensOf
// undoes this, so the two must change together.
std::string EscapePointerToken(const std::string& key) {
    std::string token;
    for (char c : key) {
        if (c == '~') token += "~0";
        else if (c == '/') token += "~1";
        else token += c;
    }
    return token;
}

size_t CommonPrefix(std::string_view a, std::string_view b) {
    const size_t limit = std::min(a.size(), b.size());
    size_t n = 0;
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

// limit must not exceed either length, as the indexes count back from the ends. AddSplices passes
// what the common prefix leaves of the shorter string, so prefix and suffix cannot overlap: from
// "aa" to "aaa" the prefix is 2, the limit 0, and the change is one "a" put in at 2.
size_t CommonSuffix(std::string_view a, std::string_view b, size_t limit) {
    size_t n = 0;
    while (n < limit && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
    return n;
}

// The splices that turn before into after: the changed stretch between their common start and
// end, split in two when it is one piece taken out and another put in further on.
void AddSplices(const std::string& pointer, std::string_view before, std::string_view after, Json& splices) {
    const size_t prefix = CommonPrefix(before, after);
    const size_t suffix = CommonSuffix(before, after, std::min(before.size(), after.size()) - prefix);
    const std::string_view was = before.substr(prefix, before.size() - prefix - suffix);
    const std::string_view now = after.substr(prefix, after.size() - prefix - suffix);
    // An empty was is a plain insertion, and a now of 48 bytes or fewer is cheap to store whole,
    // so neither is searched.
    if (!was.empty() && now.size() > kProbeBytes) {
        // was = X + M and now = M + Y: cut X, then put Y after M.
        const std::string_view probe = now.substr(0, kProbeBytes);
        // Each place in was that holds the first 48 bytes of now may be where M starts; it counts
        // only when all the rest of was matches the start of now. A match at 0 cannot happen,
        // because the two stretches differ in their first byte.
        for (size_t cut = was.find(probe); cut != std::string_view::npos; cut = was.find(probe, cut + 1)) {
            const std::string_view kept = was.substr(cut);
            if (now.substr(0, kept.size()) != kept) continue;
            splices.push_back(Json::array({pointer, prefix, cut, ""}));
            // This position counts in the string as the first splice left it, since Apply runs
            // them in order. With prefix 100, an X of 10 bytes and an M of 200, the first cuts 10
            // bytes at 100 and the second puts Y in at 300.
            splices.push_back(Json::array({pointer, prefix + kept.size(), 0, std::string(now.substr(kept.size()))}));
            return;
        }
    }
    splices.push_back(Json::array({pointer, prefix, was.size(), std::string(now)}));
}

void DiffInto(const Json& before, const Json& after, const std::string& pointer, Json& sets, Json& splices) {
    if (before == after) return;
    // Equal sizes and every old key found in the new object mean the same keys, so no check the
    // other way is needed. When the keys differ the whole object is set, because Apply can replace
    // a member but not add or remove one.
    if (before.is_object() && after.is_object() && before.size() == after.size()) {
        bool sameKeys = true;
        for (auto it = before.begin(); it != before.end() && sameKeys; ++it) sameKeys = after.contains(it.key());
        if (sameKeys) {
            for (auto it = after.begin(); it != after.end(); ++it)
                DiffInto(before.at(it.key()), it.value(), pointer + "/" + EscapePointerToken(it.key()), sets, splices);
            return;
        }
    }
    // Only the new length decides: a text of 5000 bytes that shrinks to 20 is set whole.
    if (before.is_string() && after.is_string() && after.get_ref<const std::string&>().size() >= kSpliceFromBytes) {
        AddSplices(pointer, before.get_ref<const std::string&>(), after.get_ref<const std::string&>(), splices);
        return;
    }
    // Arrays end here too, so one changed element stores the whole array again.
    sets.push_back(Json::array({pointer, after}));
}

// The checksum's text is 16 hex digits after a tab at the end of the line.
bool SplitLine(std::string_view line, std::string_view& json, std::string_view& checksum) {
    // The last tab is the divider. The JSON before it holds none, because dump writes a tab inside
    // a string as an escape. Only the length of the checksum is tested here; Parse compares its
    // value.
    const size_t tab = line.rfind('\t');
    if (tab == std::string_view::npos) return false;
    json = line.substr(0, tab);
    checksum = line.substr(tab + 1);
    return checksum.size() == 16;
}

std::string Line(const Json& json) {
    // Without indentation dump gives a single line and escapes line breaks inside strings, so the
    // only '\n' is the one that ends the line. Parse cuts the text on that.
    const std::string text = json.dump();
    return text + "\t" + TextChecksum(text) + "\n";
}

// The member names of a JSON pointer ("/MapData/HexTilePosDict"); false when it is none.
bool TokensOf(const Json& text, std::vector<std::string>& tokens, std::string& error) {
    tokens.clear();
    if (!text.is_string()) return error = "a change names no place", false;
    const std::string& pointer = text.get_ref<const std::string&>();
    if (!pointer.empty() && pointer[0] != '/') return error = "a change names no place: " + pointer, false;
    // at stands on the slash before each name. "/a~1b/c" gives "a/b" and "c"; an empty pointer
    // gives no names and so means the whole tree.
    for (size_t at = 0; at < pointer.size();) {
        const size_t end = std::min(pointer.find('/', at + 1), pointer.size());
        std::string token;
        for (size_t i = at + 1; i < end; ++i) {
            if (pointer[i] != '~') {
                token += pointer[i];
            } else if (i + 1 < end && (pointer[i + 1] == '0' || pointer[i + 1] == '1')) {
                token += pointer[++i] == '0' ? '~' : '/';
            } else {
                return error = "a change names no place: " + pointer, false;
            }
        }
        tokens.push_back(std::move(token));
        at = end;
    }
    return true;
}

// A set keeps the kind of what it replaces (a field that may be absent goes to and from null).
bool SameKind(const Json& was, const Json& now) {
    if (was.is_null() || now.is_null()) return true;
    // The JSON library keeps signed, unsigned and floating-point numbers as separate types, so a 5
    // that becomes -1 or 2.5 has to be let through here.
    if (was.is_number() && now.is_number()) return true;
    return was.type() == now.type();
}

// The member the names lead to, or null when there is none.
Json* Find(Json& tree, const std::vector<std::string>& tokens) {
    Json* node = &tree;
    for (const std::string& token : tokens) {
        // A path that runs through an array or a plain value ends as not found. Nothing is created
        // on the way, so a mistyped pointer cannot add a member.
        if (!node->is_object()) return nullptr;
        const auto member = node->find(token);
        if (member == node->end()) return nullptr;
        node = &*member;
    }
    return node;
}

} // namespace

std::string TextChecksum(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    // The bytes must be unsigned: where char is signed, a byte from 128 up would be sign-extended
    // and change the upper bits of the hash as well.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char digits[17];
    // Padding with zeros keeps the width at the 16 digits that SplitLine insists on.
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

Json Diff(const Json& before, const Json& after) {
    Json sets = Json::array();
    Json splices = Json::array();
    DiffInto(before, after, "", sets, splices);
    Json changes = Json::object();
    // Splitting the changes into two lists loses their relative order, which does not matter:
    // DiffInto puts a place in one list only and goes no deeper below a place it sets.
    if (!sets.empty()) changes["set"] = std::move(sets);
    if (!splices.empty()) changes["splice"] = std::move(splices);
    return changes;
}

bool Apply(Json& tree, const Json& entry, std::string& error) {
    if (!entry.is_object()) return error = "an entry is no object", false;
    // Checked before tree is touched. An unknown key fails the entry, so a change this code cannot
    // carry out is not silently skipped. "seq" is let through unchecked, as Parse has already
    // tested it.
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (it.key() != "seq" && it.key() != "set" && it.key() != "splice") return error = "unknown key " + it.key(), false;
    if (const auto sets = entry.find("set"); sets != entry.end()) {
        if (!sets->is_array()) return error = "\"set\" is no list", false;
        for (const Json& change : *sets) {
            if (!change.is_array() || change.size() != 2) return error = "a set is not [place, value]", false;
            std::vector<std::string> tokens;
            // Success also proves that change[0] is a string, which the error messages below need
            // when they read it as one.
            if (!TokensOf(change[0], tokens, error)) return false;
            Json* member = Find(tree, tokens);
            if (!member) return error = "no field " + change[0].get<std::string>(), false;
            if (!SameKind(*member, change[1])) return error = "a value of another kind for " + change[0].get<std::string>(), false;
            *member = change[1];
        }
    }
    if (const auto splices = entry.find("splice"); splices != entry.end()) {
        if (!splices->is_array()) return error = "\"splice\" is no list", false;
        for (const Json& change : *splices) {
            if (!change.is_array() || change.size() != 4 || !change[1].is_number_unsigned() ||
                !change[2].is_number_unsigned() || !change[3].is_string())
                return error = "a splice is not [place, at, cut, text]", false;
            std::vector<std::string> tokens;
            if (!TokensOf(change[0], tokens, error)) return false;
            Json* member = Find(tree, tokens);
            if (!member || !member->is_string()) return error = "no text at " + change[0].get<std::string>(), false;
            std::string& text = member->get_ref<std::string&>();
            const uint64_t at = change[1].get<uint64_t>();
            const uint64_t cut = change[2].get<uint64_t>();
            // Subtracting after the first test cannot wrap, whereas at + cut could. In a text of
            // 10 bytes, at 4 with cut 7 fails because 7 is more than 6; at 10 with cut 0 is
            // allowed and appends.
            if (at > text.size() || cut > text.size() - at)
                return error = "a splice reaches past the end of " + change[0].get<std::string>(), false;
            text.replace(at, cut, change[3].get_ref<const std::string&>());
        }
    }
    return true;
}

std::string HeaderLine(std::string_view recordChecksum) {
    Json header = Json::object();
    // Parse accepts exactly these two members and this value, so a change here needs the same
    // change there.
    header["journal"] = 1;
    header["record"] = std::string(recordChecksum);
    return Line(header);
}

std::string EntryLine(uint64_t seq, const Json& changes) {
    Json entry = Json::object();
    entry["seq"] = seq;
    for (auto it = changes.begin(); it != changes.end(); ++it) entry[it.key()] = it.value();
    return Line(entry);
}

Contents Parse(std::string_view text) {
    Contents contents;
    size_t start = 0;
    uint64_t expectedSeq = 1;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        // True when nothing follows this line, which decides how a bad checksum is judged: of
        // three lines, a bad third is a torn tail, a bad second is damage.
        const bool last = end == std::string_view::npos || end + 1 == text.size();
        if (end == std::string_view::npos) {
            contents.tornTail = true; // no end of line: cut short by a kill
            break;
        }
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        std::string_view json, checksum;
        const bool sound = SplitLine(line, json, checksum) && TextChecksum(json) == checksum;
        if (!sound) {
            if (last) contents.tornTail = true;
            else contents.damage = "a line does not match its checksum";
            break;
        }
        // Exceptions are off, so text that is not JSON gives a discarded value. That value is no
        // object and is reported as damage by the tests below.
        Json parsed = Json::parse(json, nullptr, false);
        if (!contents.hasHeader) {
            const bool header = parsed.is_object() && parsed.size() == 2 && parsed.value("journal", Json()) == 1 &&
                                parsed.contains("record") && parsed["record"].is_string();
            if (!header) {
                contents.damage = "the first line names no record";
                break;
            }
            contents.hasHeader = true;
            contents.recordChecksum = parsed["record"].get<std::string>();
            continue;
        }
        // Numbers must run without a gap or a repeat: after entry 2, a line numbered 4 or another
        // 2 ends the reading.
        if (!parsed.is_object() || !parsed.contains("seq") || !parsed["seq"].is_number_unsigned() ||
            parsed["seq"].get<uint64_t>() != expectedSeq) {
            contents.damage = "entry " + std::to_string(expectedSeq) + " is missing or out of order";
            break;
        }
        ++expectedSeq;
        contents.entries.push_back(std::move(parsed));
    }
    // Empty text arrives here with hasHeader false and no tail or damage noted, so the caller has
    // to look at hasHeader as well.
    return contents;
}

} // namespace CorvoStudio::Frame::_03_System::RecordJournal
