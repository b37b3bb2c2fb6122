#pragma once
#include "engine/reflect/Json.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The append-only journal kept beside a record file: what each save changed, one line a save,
// so that a save writes the change instead of the whole record.
//
// Every line is "<JSON>\t<checksum>\n", the checksum being TextChecksum of the JSON. The first
// line names the record text the journal extends: {"journal":1,"record":"<its TextChecksum>"}.
// Each further line is one save, numbered from 1:
//     {"seq":N,"set":[[POINTER,VALUE],...],"splice":[[POINTER,AT,CUT,PUT],...]}
// POINTER is a JSON pointer into the record's JSON ("/MapData/HexTilePosDict"); "set" puts the
// value there; "splice" replaces CUT bytes at byte AT of the string there with PUT (a long string
// that changed in a few places, such as the board's map text, costs only what changed).
namespace CorvoStudio::Frame::_03_System::RecordJournal {

// 16 lowercase hexadecimal digits of the 64-bit FNV-1a hash of text.
std::string TextChecksum(std::string_view text);

// What turns before into after, as the "set" and "splice" members of an entry; an empty object
// when they are equal. Objects with the same keys are compared member by member; long strings
// become splices; anything else is set whole.
Engine::Json Diff(const Engine::Json& before, const Engine::Json& after);

// Applies an entry's changes to tree. False, with why, when one does not fit it (a pointer to
// nothing, a splice outside its string, a value of another kind than the one it replaces, an
// unknown key); tree may then be half done.
bool Apply(Engine::Json& tree, const Engine::Json& entry, std::string& error);

std::string HeaderLine(std::string_view recordChecksum);
// One save's line: seq and the changes Diff gave.
std::string EntryLine(uint64_t seq, const Engine::Json& changes);

// A journal's text as read.
struct Contents {
    bool hasHeader = false;
    std::string recordChecksum;        // from the header
    std::vector<Engine::Json> entries; // every complete, sound entry in order
    // The last line was cut short or does not match its checksum: a kill during its append.
    // It is left out, never read as data.
    bool tornTail = false;
    // A line before the last that does not read, a number out of order or a header that is
    // not one: the entries before it are kept, nothing after it is.
    std::string damage;
};
Contents Parse(std::string_view text);

} // namespace CorvoStudio::Frame::_03_System::RecordJournal
