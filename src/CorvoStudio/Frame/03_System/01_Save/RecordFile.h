#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CorvoStudio::Frame::_03_System {

// Which copy of a record file a read is about: the file itself or its previous good copy.
enum class RecordCopy { Current, Previous };

// Reads a file's text into the record the caller keeps for that copy. False, with why in error,
// when the text holds no record; true otherwise, with each flaw of the copy noted in damage (an
// out-of-range number, an unknown key, a missing field, a checksum that does not match).
using RecordParser = std::function<bool(std::string_view text, RecordCopy copy,
                                        std::vector<std::string>& damage, std::string& error)>;

enum class RecordFileState { Loaded, Missing, Damaged };

// Replaces the file so that it holds the old or the new text in full at every instant, keeping
// the old text as "<name>.prev". False (with an error logged) when the text did not reach the disk.
bool WriteRecordFile(const std::filesystem::path& path, std::string_view text);

// Parses the file at path as the current copy. A file that cannot be read (not a regular file,
// a link, too large), holds no record or a flawed one is set aside and reported as Damaged,
// with an error logged.
RecordFileState ReadRecordFile(const std::filesystem::path& path, const RecordParser& parse);

// Which copy the caller should use: the file when it is sound; else its previous copy when that
// is sound (put back in the file's place); else the flawed file's good entries, else the flawed
// previous copy's; nullopt when neither holds a record. Every copy that cannot be read or is
// flawed is set aside with its damage logged, so a flawed copy in use is no longer on disk under
// the file's name: the caller writes it back repaired.
std::optional<RecordCopy> ReadRecordFileOrPrevious(const std::filesystem::path& path, const RecordParser& parse);

// Moves the file to "<name>.damaged-N" with the lowest free N, so nothing is ever overwritten or
// deleted. The new path, or nullopt (logged) when it could not be moved.
std::optional<std::filesystem::path> SetAsideDamagedFile(const std::filesystem::path& path);

// Writes text to a new file "<path>.damaged-N" with the lowest free N: a copy of something that
// could not be read, kept for the player's sake. The new path, or empty (logged) on failure.
std::filesystem::path KeepDamagedText(const std::filesystem::path& path, std::string_view text);

} // namespace CorvoStudio::Frame::_03_System
